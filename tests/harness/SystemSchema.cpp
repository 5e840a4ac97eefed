// The system's schema and seed rows from the SQL corpus's folder.
#include "SystemSchema.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>

namespace qvtest {

namespace {

// Every line of a script; an unreadable file throws.
QStringList scriptLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

bool isComment(const QString& line)
{
    return line.startsWith(QLatin1String("--"));
}

} // namespace

QStringList readScript(const QString& path)
{
    QStringList statements;
    for (const QString& line : scriptLines(path))
        if (!line.trimmed().isEmpty() && !isComment(line))
            statements.append(line);
    return statements;
}

QStringList schemaScript()
{
    return readScript(QStringLiteral(QV_SQLCORPUS_DIR "/schema.sql"));
}

QStringList schemaUpdatesScript()
{
    // The builder's heading and its statements, up to the next heading.
    QStringList statements;
    bool inSection = false;
    for (const QString& line : scriptLines(QStringLiteral(QV_SQLCORPUS_DIR "/schema.sql"))) {
        if (isComment(line)) {
            if (inSection)
                break;
            inSection = line.startsWith(QLatin1String("-- qvWizSelectVale.CServer"));
        } else if (inSection && !line.trimmed().isEmpty()) {
            statements.append(line);
        }
    }
    return statements;
}

QStringList seedScript()
{
    return readScript(QStringLiteral(QV_SQLCORPUS_DIR "/seed.sql"));
}

} // namespace qvtest
