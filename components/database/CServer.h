// The database component's entry class: opens the data file and hands out the database.
#pragma once

#include "wbnDAO.h"

namespace wbnDAO {

class CServer : public com::ComObject<IwbnDBserver, ICServer> {
public:
    CServer();

    com::ComPtr<IwbnDatabase> ConnectToDatabase(const com::ComPtr<IQuorvaleErrorHandler>& obj,
                                                const QString& inConnectionString, const QString& sUID,
                                                const QString& sPWD) override;

private:
};

} // namespace wbnDAO
