// Nested transactions: begun, committed or rolled back at their own level only.
#include "NestedTransaction.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "com/ComError.h"

#include <utility>

namespace qvcommon {

void transactionsOutOfSync()
{
    throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("Transactions out of sync!"));
}

NestedTransaction::NestedTransaction(QString module, QString procedure)
    : db_(database()), module_(std::move(module)), procedure_(std::move(procedure))
{
    level_ = db_->BeginTrans();
}

NestedTransaction::~NestedTransaction()
{
    if (ended_)
        return;
    try {
        if (isOpenLevel())
            db_->RollBack();
    } catch (...) {
        // Nothing may leave a destructor, and the data may still hold the level's changes.
        try {
            report(RAISE_OUTERMOST, module_, procedure_);
        } catch (...) {
        }
    }
}

bool NestedTransaction::isOpenLevel() const
{
    return db_->ActiveTransactions() == level_;
}

void NestedTransaction::checkLevel() const
{
    if (!isOpenLevel())
        transactionsOutOfSync();
}

void NestedTransaction::commit()
{
    checkLevel();
    db_->CommitTrans();
    ended_ = true; // a commit that failed leaves the level to the rollback at the end
}

void NestedTransaction::rollback()
{
    checkLevel();
    ended_ = true;
    db_->RollBack();
}

} // namespace qvcommon
