// Compaction and repair of the data file; a new admin object for each call.
#pragma once

#include "dao/Database.h"

#include <QString>
#include <memory>

namespace wbnDAO {

class CDBaseAdmin {
public:
    CDBaseAdmin() = default;

    // Repairs and compacts a copy of the open data file and puts it in the file's place in one
    // rename; the database is closed meanwhile and open again afterwards. Any failure leaves
    // the data file as it was, and the copies are removed either way.
    void CompactRepair(std::shared_ptr<dao::Database>& ioDatabase, const QString& inConnect, const QString& inFolder);

private:
};

} // namespace wbnDAO
