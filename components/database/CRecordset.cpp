// One query result handed out by the database: navigation, search, editing, reopening.
#include "CRecordset.h"

#include "CRecordsetFields.h"
#include "mDAO.h"

namespace wbnDAO {

namespace {
// Wraps one engine recordset and remembers the database, SQL and type it was opened with.
// CreateRecordset does each opening, and setSQL and Requery call it again with the remembered
// parts. Navigation, search and editing pass through engine(), which throws until an opening has
// succeeded. The fields object belongs to a single opening, so it is made on demand and dropped at
// the next one.
const QString MODULE = QStringLiteral("CRecordset");
} // namespace

CRecordset::CRecordset() = default;

CRecordset::~CRecordset()
{
    // An exception leaving a destructor would end the program, so a failing close is swallowed.
    // The fields go first and the database last, since each rests on the next.
    try {
        m_Fields = nullptr;
        if (m_Recordset && m_Recordset->isOpen())
            m_Recordset->close();
        m_Recordset.reset();
        m_Database.reset();
    } catch (...) {
    }
}

dao::Recordset& CRecordset::engine()
{
    // Tests only for a missing recordset; after CloseRecordset the pointer is still set, and calls
    // reach the closed engine object.
    if (!m_Recordset)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("wbnDAO"));
    return *m_Recordset;
}

dao::RecordsetType CRecordset::DAOCursor(int32_t inRecordsetType)
{
    try {
        // Needs both low bits: 3 gives forward-only, while 0 and 2 give a dynaset.
        return (inRecordsetType & 3) == 3 ? dao::RecordsetType::ForwardOnly : dao::RecordsetType::Dynaset;
    } catch (...) {
        Fault(MODULE, QStringLiteral("DAOCursor"));
    }
}

dao::LockEdit CRecordset::DAOLock(int32_t inRecordsetType)
{
    try {
        // Looks at the second bit alone, so 2 and 3 are read-only and 0 locks pessimistically.
        return (inRecordsetType & 2) ? dao::LockEdit::ReadOnly : dao::LockEdit::Pessimistic;
    } catch (...) {
        Fault(MODULE, QStringLiteral("DAOLock"));
    }
}

void CRecordset::CreateRecordset(const std::shared_ptr<dao::Database>& inDatabase, const QString& inSQL,
                                 int32_t inRecordsetType)
{
    int line = 0;
    try {
        line = 100;
        // CloseRecordset may have closed it already, hence the isOpen test. m_Database must not be
        // cleared here as well: setSQL and Requery pass that very member as inDatabase, which
        // would become null too.
        if (m_Recordset) {
            if (m_Recordset->isOpen())
                m_Recordset->close();
            m_Recordset.reset();
        }
        line = 102;
        // The cached fields point at the recordset just dropped; kept, they would go on serving
        // the old result.
        m_Fields = nullptr;
        if (!inDatabase)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("wbnDAO"));
        line = 104;
        // The rules below would turn 1 into a dynaset; the lock would be pessimistic either way.
        if (inRecordsetType == 1) {
            line = 106;
            m_Recordset = inDatabase->openRecordset(inSQL, dao::RecordsetType::Default, dao::LockEdit::Pessimistic);
        } else {
            line = 108;
            m_Recordset = inDatabase->openRecordset(inSQL, DAOCursor(inRecordsetType), DAOLock(inRecordsetType));
        }
        line = 110;
        // These are stored only after the open has succeeded. A failed one leaves no recordset but
        // keeps the previous database, type and SQL, so a Requery with no text tries the earlier
        // statement again.
        m_Database = inDatabase;
        line = 112;
        m_RecordsetType = inRecordsetType;
        line = 114;
        m_SQL = inSQL;
    } catch (...) {
        Fault(MODULE, QStringLiteral("CreateRecordset"), line, QVariantList{inSQL});
    }
}

bool CRecordset::isEOF()
{
    try {
        return engine().isEOF();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_EOF"));
    }
}

bool CRecordset::isBOF()
{
    try {
        return engine().isBOF();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_BOF"));
    }
}

int32_t CRecordset::RecordCount()
{
    try {
        dao::Recordset& rs = engine();
        // The count is taken after going to the last record, and the position is not put back:
        // take a Bookmark before and set it afterwards to keep the place. At EOF, as with an empty
        // result, no move is made.
        if (!rs.isEOF())
            rs.moveLast();
        return rs.recordCount();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_RecordCount"));
    }
}

void CRecordset::setSQL(const QString& RHS)
{
    try {
        // Runs the new statement at once, with the type of the last opening.
        CreateRecordset(m_Database, RHS, m_RecordsetType);
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_SQL"));
    }
}

QString CRecordset::SQL()
{
    try {
        return m_SQL;
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_SQL"));
    }
}

void CRecordset::setBookmark(const QVariant& RHS)
{
    try {
        // Turns the variant back into the bytes that Bookmark wrapped; one that cannot convert
        // gives an empty array.
        engine().setBookmark(RHS.toByteArray());
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_Bookmark"));
    }
}

QVariant CRecordset::Bookmark()
{
    try {
        return QVariant(engine().bookmark());
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_Bookmark"));
    }
}

void CRecordset::CloseRecordset()
{
    try {
        // Closes only the engine recordset; the SQL, type and database stay, so Requery can open
        // it again.
        engine().close();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_CloseRecordset"));
    }
}

void CRecordset::AddNew()
{
    try {
        engine().addNew();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_AddNew"));
    }
}

void CRecordset::Edit()
{
    try {
        engine().edit();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_Edit"));
    }
}

void CRecordset::Delete()
{
    try {
        engine().deleteCurrent();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_Delete"));
    }
}

void CRecordset::Update()
{
    try {
        engine().update();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_Update"));
    }
}

void CRecordset::Requery(const QString& inSQL)
{
    try {
        // An empty text repeats the current statement. Either way a new engine recordset is
        // opened, so callers must fetch Fields() again.
        CreateRecordset(m_Database, inSQL.isEmpty() ? m_SQL : inSQL, m_RecordsetType);
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_Requery"));
    }
}

com::ComPtr<IwbnRecordsetFields> CRecordset::Fields()
{
    try {
        // Repeated calls share one object until CreateRecordset clears it.
        if (!m_Fields) {
            auto fields = com::make<CRecordsetFields>();
            fields->setRecordset(m_Recordset);
            m_Fields = fields;
        }
        return com::ComPtr<IwbnRecordsetFields>(m_Fields.get());
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_Fields"));
    }
}

bool CRecordset::NoMatch()
{
    try {
        return engine().noMatch();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_NoMatch"));
    }
}

void CRecordset::FindFirst(const QString& inWhereClause)
{
    try {
        // Nothing is returned, so callers ask NoMatch afterwards whether a record was found.
        engine().findFirst(inWhereClause);
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_FindFirst"));
    }
}

// The guarded moves: none of them fails at either end, so callers can test EOF after them.
void CRecordset::MoveFirst()
{
    try {
        if (!engine().isBOF())
            engine().moveFirst();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_MoveFirst"));
    }
}

void CRecordset::MoveNext()
{
    try {
        // On the last of two records this moves to EOF; a further call does nothing, so a loop
        // testing isEOF ends cleanly.
        if (!engine().isEOF())
            engine().moveNext();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_MoveNext"));
    }
}

void CRecordset::MoveLast()
{
    try {
        if (!engine().isEOF())
            engine().moveLast();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_MoveLast"));
    }
}

void CRecordset::MovePrevious()
{
    try {
        // The mirror of MoveNext: once before the first record, further calls leave the position
        // alone.
        if (!engine().isBOF())
            engine().movePrevious();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordset_MovePrevious"));
    }
}

} // namespace wbnDAO
