// Logs for the fault manager's tests: a shell log of eight fields and a report of twelve.
#pragma once

#include "FaultLogFile.h"
#include "TestEnv.h"

#include <QStringList>

namespace fmtest {

// The shell's eight fields: data folder, component, source, line, number, description,
// diagnostics, call stack.
inline QStringList shellFields(const QString& dataFolder = QString())
{
    return {dataFolder,
            QStringLiteral("qvSessions [1.4.3]"),
            QStringLiteral("frmSession:cmdSave_Click()"),
            QStringLiteral("0"),
            QStringLiteral("-2147220838"),
            QStringLiteral("Table \"SESSION\" is locked by Jürgen"),
            QStringLiteral("/data/QUORVALE.DAT\r\n42\r\n"),
            QStringLiteral("(1) wbnDAO[1.2.0] :CDatabase:IwbnDatabase_ExecuteSQL()\r\n"
                           "(2) qvSessions[1.4.3] :frmSession:cmdSave_Click()\r\n")};
}

// A report of twelve fields with short sections.
inline QStringList reportFields()
{
    QStringList f = shellFields().mid(1);
    f << QStringLiteral("    HKLM=Y (WD), HKCU=Y (WD)") << QStringLiteral("    Linux 6.1.0 \r\n    Admin=N, ")
      << QStringLiteral("    ANSI code page: 65001") << QStringLiteral("    Time Zone Bias: 0")
      << QStringLiteral("    Small Fonts=Y, Font Size=96");
    return f;
}

inline void writeLog(const QString& path, const QStringList& fields, const QString& separator)
{
    qvtest::writeFile(path, qvcommon::faultLogBytes(fields.join(separator)));
}

} // namespace fmtest
