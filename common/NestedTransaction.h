// A transaction of its own inside whatever the caller's database has open.
#pragma once

#include "ComponentSession.h"

#include <QString>
#include <cstdint>

namespace qvcommon {

// Begun on the session's database when made. commit() and rollback() act when the open level
// is still its own, else fail with "Transactions out of sync!" and change nothing. Ended
// without either, it rolls its level back while that is the open one; a rollback that fails
// there is reported as an outermost frame of the procedure that made it.
class NestedTransaction {
public:
    NestedTransaction(QString module, QString procedure);
    ~NestedTransaction();
    NestedTransaction(const NestedTransaction&) = delete;
    NestedTransaction& operator=(const NestedTransaction&) = delete;

    uint8_t level() const { return level_; }
    // Whether the database's open level is still the one this transaction began.
    bool isOpenLevel() const;
    void commit();
    void rollback();

private:
    void checkLevel() const;

    com::ComPtr<IwbnDatabase> db_;
    QString module_;
    QString procedure_;
    uint8_t level_ = 0;
    bool ended_ = false;
};

// The error a transaction level that is not the expected one raises.
[[noreturn]] void transactionsOutOfSync();

} // namespace qvcommon
