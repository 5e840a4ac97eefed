// One open data file: SQL services, counted transactions, compaction.
#include "CDatabase.h"

#include "CDBaseAdmin.h"
#include "CRecordset.h"
#include "CSQLParser.h"
#include "mDAO.h"

#include "dao/IntegrityCheck.h"
#include "vb/Interaction.h"

namespace wbnDAO {

namespace {
// Runs SQL, transactions and compaction on one engine database held by a shared pointer.
// EstablishConnection must come first, since statements, recordsets and transactions reach the
// file through engine(), which throws while none is open. Recordsets made here share the same
// pointer, and CompactRepair swaps it for a newly opened one. m_Transactions counts the levels
// begun through this object and is lowered to the engine's level when a statement, commit or
// rollback fails. Failures end in Fault; methods with a result have no return after it, so they
// rely on it not coming back.
const QString MODULE = QStringLiteral("CDatabase");
} // namespace

CDatabase::CDatabase() = default;

CDatabase::~CDatabase()
{
    // The engine closes the file when its last holder (recordsets too) lets it go.
    m_Database.reset();
}

dao::Database& CDatabase::engine()
{
    // The pointer is null before the first successful open and after a compaction that could not
    // reopen the file, so it is tested before isOpen.
    if (!m_Database || !m_Database->isOpen())
        throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("wbnDAO"));
    return *m_Database;
}

void CDatabase::EstablishConnection(const QString& inConnectionString, const QString& sUID, const QString& sPWD)
{
    // Holds the number of the step last begun, which Fault receives: a failed open with a user or
    // password reports 112, one without them 114.
    int line = 0;
    try {
        line = 100;
        // An explicit close is needed because recordsets may share the pointer, and reset alone
        // would then leave the old file open. If the new open fails, no database is left.
        if (m_Database) {
            m_Database->close();
            m_Database.reset();
        }
        line = 102;
        QString connect;
        line = 104;
        if (!sUID.isEmpty())
            connect = QStringLiteral("UID=") + sUID + ';';
        line = 106;
        if (!sPWD.isEmpty())
            connect += QStringLiteral("PWD=") + sPWD + ';';
        line = 108;
        if (!connect.isEmpty()) {
            line = 110;
            // The last semicolon is cut off: user "ann" alone gives "UID=ann;" and then "MS
            // Access;UID=ann".
            connect = QStringLiteral("MS Access;") + connect.left(connect.size() - 1);
            line = 112;
            m_Database = dao::Database::open(inConnectionString, true, false, connect);
        } else {
            line = 114;
            m_Database = dao::Database::open(inConnectionString, true);
        }
        // Kept only once the open has succeeded; CompactRepair needs the same text to write the
        // compacted copy and to open the file again.
        m_Connect = connect;
        line = 116;
        // Comes last, so a failure in the report reaches the caller as step 116 with the file
        // already open.
        ReportEmptyDates();
    } catch (...) {
        Fault(MODULE, QStringLiteral("EstablishConnection"), line);
    }
}

// A file written before the engine refused dates it could not write may hold rows whose date
// is an empty text, which no day, total or export finds. The user hears of them once per open;
// the rows stay as they are.
void CDatabase::ReportEmptyDates()
{
    // Uses the pointer without engine(), so it may be called only after a successful open.
    const auto found = dao::emptyDateRows(*m_Database);
    if (found.isEmpty())
        return;
    QString list;
    for (const auto& [table, count] : found)
        list += QStringLiteral("\n    %1: %2").arg(table).arg(count);
    vb::MsgBox(QStringLiteral("The data file holds rows whose date is empty; no day, total or export shows them:") +
                   list + QStringLiteral("\n\nThey have been left as they are."),
               vb::vbExclamation, QStringLiteral("Quorvale"));
}

void CDatabase::setUID(const QString& RHS)
{
    try {
        // Only stored for the getter: EstablishConnection takes its user as a parameter and
        // neither reads nor sets this one.
        m_UID = RHS;
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_UID"));
    }
}

QString CDatabase::UID()
{
    try {
        return m_UID;
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_UID"));
    }
}

void CDatabase::setDBFolder(const QString& RHS)
{
    // CompactRepair adds "/~COPY.DAT" to this folder, so one closing separator goes: "/data/" is
    // kept as "/data". Only one is removed, so "/data//" becomes "/data/".
    try {
        // the folder without its closing separator ("\" in the system's terms, "/" here)
        if (RHS.endsWith('\\') || RHS.endsWith('/'))
            m_DBFolder = RHS.left(RHS.size() - 1);
        else
            m_DBFolder = RHS;
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_DBFolder"));
    }
}

QString CDatabase::DBFolder()
{
    try {
        return m_DBFolder;
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_DBFolder"));
    }
}

uint8_t CDatabase::ActiveTransactions()
{
    try {
        return m_Transactions;
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_ActiveTransactions"));
    }
}

QString CDatabase::ProviderVersion()
{
    try {
        return dao::engineVersion();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_ProviderVersion"));
    }
}

QString CDatabase::ParseSQLData(const QString& inSQLData)
{
    try {
        // Only the apostrophe needs doubling; "|" stays as the user typed it.
        QString out;
        // Room for the input's length; each apostrophe makes the result one longer, as "O'Neil"
        // with 6 characters becomes "O''Neil" with 7. Call this once per value, since a second
        // pass doubles the apostrophes again, and put the enclosing quotes on afterwards.
        out.reserve(inSQLData.size());
        for (const QChar c : inSQLData) {
            if (c == '\'')
                out += QLatin1String("''");
            else
                out += c;
        }
        return out;
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_Parse_SQLData"), 0, QVariantList{inSQLData});
    }
}

void CDatabase::UpdateSchema(const com::ComPtr<DDLObject>& obj)
{
    try {
        if (!obj)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("wbnDAO"));
        // The object's SQL goes to the engine as it is, without the CleanSQL step that ExecuteSQL
        // and CreateRecordset apply.
        engine().execute(obj->SQL(), false);
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_UpdateSchema"));
    }
}

QString CDatabase::SQLAppendWhereClause(const QString& sSQL, const QString& sWhereClause)
{
    try {
        // Only the statement is cleaned; the clause reaches the parser as given. No open file is
        // needed.
        const QString cleaned = CleanSQL(sSQL);
        return CSQLParser().SQLAppendWhereClause(cleaned, sWhereClause);
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_SQLAppendWhereClause"));
    }
}

void CDatabase::ExecuteSQL(const QString& inSQL)
{
    try {
        engine().execute(CleanSQL(inSQL), true);
    } catch (...) {
        // Must stand before Fault, which does not come back; otherwise the count would stay too
        // high after the engine had dropped levels during the statement.
        followEngineLevels();
        Fault(MODULE, QStringLiteral("IwbnDatabase_ExecuteSQL"), 0, QVariantList{inSQL});
    }
}

uint8_t CDatabase::BeginTrans()
{
    try {
        // Refused before the engine begins one, so the engine and the count stay in step.
        if (m_Transactions == 255)
            throw com::ComError(com::ERR_OVERFLOW, QStringLiteral("wbnDAO"));
        engine().beginTrans();
        // Raised only after the engine has begun its level, so a failed begin leaves the count
        // alone. The result is the new depth, 1 for the outermost transaction.
        return ++m_Transactions;
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_BeginTrans"));
    }
}

void CDatabase::followEngineLevels()
{
    // Only ever lowers the count: with 3 counted and the engine at 1 it becomes 1, while 1 counted
    // and the engine at 2 stays 1. The cast loses nothing, as the level is then below a count of
    // at most 255.
    if (m_Database && m_Database->isOpen() && m_Transactions > m_Database->transactionLevel())
        m_Transactions = static_cast<uint8_t>(m_Database->transactionLevel());
}

void CDatabase::CommitTrans()
{
    try {
        engine().commitTrans();
        // Taking one from 0 would wrap the unsigned count to 255, so that case ends as an overflow
        // error.
        if (m_Transactions == 0)
            throw com::ComError(com::ERR_OVERFLOW, QStringLiteral("wbnDAO"));
        --m_Transactions;
    } catch (...) {
        followEngineLevels();
        Fault(MODULE, QStringLiteral("IwbnDatabase_CommitTrans"));
    }
}

void CDatabase::RollBack()
{
    try {
        engine().rollback();
        // Reached with 0 only if the engine rolled back a level that was not counted here.
        if (m_Transactions == 0)
            throw com::ComError(com::ERR_OVERFLOW, QStringLiteral("wbnDAO"));
        --m_Transactions;
    } catch (...) {
        followEngineLevels();
        Fault(MODULE, QStringLiteral("IwbnDatabase_RollBack"));
    }
}

QString CDatabase::WildCardChar()
{
    try {
        return QStringLiteral("*");
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_WildCardChar"));
    }
}

com::ComPtr<IwbnRecordset> CDatabase::CreateRecordset(const QString& inSQL, int32_t inRecordsetType)
{
    try {
        const QString cleaned = CleanSQL(inSQL);
        // Called only for its check: CRecordset tests the pointer for null but not whether the
        // file is open.
        engine();
        auto rs = com::make<CRecordset>();
        // The recordset keeps its own share of the database, so the engine object lives on even if
        // this one goes first.
        rs->CreateRecordset(m_Database, cleaned, inRecordsetType);
        return com::ComPtr<IwbnRecordset>(rs.get());
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDatabase_CreateRecordset"), 0, QVariantList{inSQL});
    }
}

void CDatabase::CompactRepair()
{
    try {
        // The pointer goes by reference because it is emptied and then filled with the reopened
        // database; recordsets made before still hold the closed one. Without a folder set through
        // setDBFolder nothing happens, and an open transaction is refused.
        CDBaseAdmin().CompactRepair(m_Database, m_Connect, m_DBFolder);
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDBaseMaintenance_CompactRepair"));
    }
}

} // namespace wbnDAO
