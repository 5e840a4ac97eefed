// The system's schema and seed rows from the SQL corpus's folder.
#include "SystemSchema.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>

namespace qvtest {

QStringList readScript(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList statements;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("--")))
            statements.append(line);
    }
    return statements;
}

QStringList schemaScript()
{
    return readScript(QStringLiteral(QV_SQLCORPUS_DIR "/schema.sql"));
}

QStringList seedScript()
{
    return readScript(QStringLiteral(QV_SQLCORPUS_DIR "/seed.sql"));
}

} // namespace qvtest
