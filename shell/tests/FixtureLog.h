// What the fixture classes do, appended line by line to the file named by QV_FIXTURE_LOG.
#pragma once

#include <QFile>
#include <QString>

namespace fx {

inline void log(const QString& line)
{
    const QString path = qEnvironmentVariable("QV_FIXTURE_LOG");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

// The behaviour a test asks of a fixture ("on", "off", "none", "fail", ...).
inline QString mode(const char* variable)
{
    return qEnvironmentVariable(variable);
}

} // namespace fx
