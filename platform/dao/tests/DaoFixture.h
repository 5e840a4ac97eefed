// A data file in a temporary folder carrying the system's tables, for the engine's tests.
#pragma once

#include "ComErrors.h"
#include "SystemSchema.h"
#include "TestEnv.h"
#include "com/ComError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

#include <QStringList>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace daotest {

// The schema statements of the system's components, in the order they are applied.
inline const QStringList& schema()
{
    static const QStringList s = qvtest::schemaScript();
    return s;
}

// Every test gets a fresh data file with the system's tables.
class Test : public qvtest::Test {
protected:
    void SetUp() override
    {
        path = env.dataFolder() + "/QUORVALE.DAT";
        db = dao::Database::create(path);
        for (const QString& sql : schema())
            db->execute(sql, false);
    }

    // The first column of the first row of a query.
    QVariant scalar(const QString& sql)
    {
        auto rs = db->openRecordset(sql, dao::RecordsetType::Dynaset, dao::LockEdit::ReadOnly);
        return rs->isEOF() ? QVariant() : rs->value(0);
    }
    // All rows of a query, each as its fields' texts joined by "|".
    QStringList rows(const QString& sql)
    {
        QStringList out;
        auto rs = db->openRecordset(sql, dao::RecordsetType::Dynaset, dao::LockEdit::ReadOnly);
        for (; !rs->isEOF(); rs->moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                fields << (v.typeId() == QMetaType::Nullptr     ? QStringLiteral("<null>")
                           : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd")
                                                                : v.toString());
            }
            out << fields.join('|');
        }
        return out;
    }

    QString path;
    std::shared_ptr<dao::Database> db;
};

} // namespace daotest

using qvtest::errorOf;
