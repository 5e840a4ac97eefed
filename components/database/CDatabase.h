// One open data file: SQL services, counted transactions, compaction.
#pragma once

#include "dao/Database.h"
#include "wbnDAO.h"

#include <memory>

namespace wbnDAO {

class CDatabase : public com::ComObject<IwbnDatabase, IwbnDBaseMaintenance, ICDatabase> {
public:
    CDatabase();
    ~CDatabase() override;

    // Opens the data file exclusively, with the connect text built from the user and password.
    void EstablishConnection(const QString& inConnectionString, const QString& sUID, const QString& sPWD);

    // IwbnDatabase
    void setUID(const QString& RHS) override;
    QString UID() override;
    void setDBFolder(const QString& RHS) override;
    QString DBFolder() override;
    uint8_t ActiveTransactions() override;
    QString ProviderVersion() override;
    QString ParseSQLData(const QString& inSQLData) override;
    void UpdateSchema(const com::ComPtr<DDLObject>& obj) override;
    QString SQLAppendWhereClause(const QString& sSQL, const QString& sWhereClause) override;
    void ExecuteSQL(const QString& inSQL) override;
    uint8_t BeginTrans() override;
    void CommitTrans() override;
    void RollBack() override;
    QString WildCardChar() override;
    com::ComPtr<IwbnRecordset> CreateRecordset(const QString& inSQL, int32_t inRecordsetType) override;

    // IwbnDBaseMaintenance
    void CompactRepair() override;

private:
    // Tells the user of rows whose date column holds an empty text, changing nothing.
    void ReportEmptyDates();
    // After a failure: the count follows the engine, which drops levels SQLite ended itself.
    void followEngineLevels();
    dao::Database& engine();
    std::shared_ptr<dao::Database> m_Database;
    QString m_Connect;
    QString m_UID;
    QString m_DBFolder;
    uint8_t m_Transactions = 0;
};

} // namespace wbnDAO
