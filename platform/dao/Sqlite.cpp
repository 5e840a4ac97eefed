// Binding of values in the engine's stored forms.
#include "dao/Sqlite.h"

#include "dao/JetFunctions.h"
#include "vb/DateTime.h"

namespace dao::detail {

namespace {

// SQLite's memory statistics take a process-wide mutex on every allocation, and nothing here
// reads them. The setting only holds before SQLite's first use, so it is made as the
// library loads.
const int memoryStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

} // namespace

void bindVariant(sqlite3_stmt* s, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(s, i, v.toBool() ? -1 : 0); // Jet's True
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
        sqlite3_bind_int64(s, i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(s, i, v.toDouble());
        return;
    case QMetaType::QDateTime: {
        const QByteArray u = storedDateText(v.toDateTime()).toUtf8();
        sqlite3_bind_text(s, i, u.constData(), u.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate: {
        const QByteArray u = storedDateText(vb::wallDate(v.toDate())).toUtf8();
        sqlite3_bind_text(s, i, u.constData(), u.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(s, i, b.constData(), b.size(), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(s, i, u.constData(), u.size(), SQLITE_TRANSIENT);
    }
    }
}

} // namespace dao::detail
