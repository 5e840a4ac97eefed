// One query result handed out by the database: navigation, search, editing, reopening.
#pragma once

#include "dao/Recordset.h"
#include "wbnDAO.h"

#include <memory>

namespace wbnDAO {

// Declares the recordset object that callers use through IwbnRecordset. CreateRecordset must
// succeed before records can be read, moved through or edited, and the private members keep what a
// later reopening needs.
class CRecordsetFields;

class CRecordset : public com::ComObject<IwbnRecordset, ICRecordset> {
public:
    CRecordset();
    ~CRecordset() override;

    // The opening: with type 1 the engine picks the kind; otherwise the cursor and lock rules.
    void CreateRecordset(const std::shared_ptr<dao::Database>& inDatabase, const QString& inSQL,
                         int32_t inRecordsetType);
    static dao::RecordsetType DAOCursor(int32_t inRecordsetType);
    static dao::LockEdit DAOLock(int32_t inRecordsetType);

    bool isEOF() override;
    bool isBOF() override;
    // Moves the current record to the last one.
    int32_t RecordCount() override;
    void setSQL(const QString& RHS) override;
    QString SQL() override;
    void setBookmark(const QVariant& RHS) override;
    QVariant Bookmark() override;
    void CloseRecordset() override;
    void AddNew() override;
    void Edit() override;
    void Delete() override;
    void Update() override;
    // An empty text runs the present SQL again.
    void Requery(const QString& inSQL) override;
    com::ComPtr<IwbnRecordsetFields> Fields() override;
    bool NoMatch() override;
    void FindFirst(const QString& inWhereClause) override;
    void MoveFirst() override;
    void MoveNext() override;
    void MoveLast() override;
    void MovePrevious() override;

private:
    dao::Recordset& engine();
    std::shared_ptr<dao::Recordset> m_Recordset;
    // Null until Fields() is called, and again after each reopening.
    com::ComPtr<CRecordsetFields> m_Fields;
    // Shared, so the database object lives at least as long as this recordset needs it for
    // reopening.
    std::shared_ptr<dao::Database> m_Database;
    int32_t m_RecordsetType = 0;
    QString m_SQL;
};

} // namespace wbnDAO
