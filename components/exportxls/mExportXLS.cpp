// Building the SELECT ... INTO of a spreadsheet export.
#include "mExportXLS.h"

#include "ComponentSession.h"

#include "com/ComError.h"
#include "xlsx/XlsxReader.h"

#include <QFileInfo>
#include <QSet>

namespace wbnExportXLS {

namespace {

[[noreturn]] void fail(const char* text)
{
    throw com::ComError(com::SYSTEM_ERROR, QString(), QString::fromLatin1(text));
}

bool isWordChar(QChar c)
{
    // Digits and "_" count as part of a word, so the FROM in FROM_DATE is no keyword, while one
    // next to ")" or a line break is.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The position of the statement's own FROM keyword, or -1.
qsizetype topLevelFrom(const QString& sql)
{
    // Counts the open parentheses; a FROM counts only at depth 0, which passes over those of
    // sub-selects.
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('#')) {
            // A doubled quote needs no case of its own: 'it''s' is skipped as two literals, 'it'
            // and 's', that touch.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype end = sql.indexOf(close, i + 1);
            // An opening mark without its partner ends the search, and AddISAMClause then reports
            // that FROM was not found.
            if (end < 0)
                return -1;
            // Stops on the closing mark, and the loop's own step moves past it. Otherwise a
            // closing quote would be taken as the start of a new literal.
            i = end;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && (c == QLatin1Char('F') || c == QLatin1Char('f')) && i > 0 &&
                   !isWordChar(sql.at(i - 1)) &&
                   sql.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 &&
                   (i + 4 == sql.size() || !isWordChar(sql.at(i + 4)))) {
            // The position is at least 1 here, so AddISAMClause can read the character before it.
            return i;
        }
    }
    return -1;
}

QString isamName(const QString& isamItem)
{
    const QString item = isamItem.trimmed();
    if (item.isEmpty())
        fail("No ISAM format selected.");
    // "Excel 12.0 Xml : Excel Workbook (*.xlsx)" gives "Excel 12.0 Xml". An item without ":" is
    // taken whole.
    return item.section(QLatin1Char(':'), 0, 0).trimmed();
}

} // namespace

QString AddISAMClause(const QString& sSQL, const QString& sOutputFile, const QString& sTableName,
                      const QString& isamItem)
{
    const QString isam = isamName(isamItem);
    if (sOutputFile.contains(QLatin1Char(']')) || sOutputFile.contains(QLatin1Char(';')))
        throw com::ComError(com::ERR_INVALID_CALL, QString(),
                            QStringLiteral("The workbook's name cannot hold ']' or ';': %1").arg(sOutputFile));
    QString table = sTableName;
    table.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString clause = QStringLiteral(" INTO [") + isam + QStringLiteral("; database=") + sOutputFile +
                           QStringLiteral("].[") + table + QStringLiteral("] ");
    const qsizetype from = topLevelFrom(sSQL);
    if (from < 0)
        fail("'FROM' expected in SQL statement but not found!");
    // The blank before FROM stands on both sides of the clause.
    const qsizetype at = sSQL.at(from - 1).isSpace() ? from - 1 : from;
    // In "SELECT A FROM T" FROM is at 9 and the blank at 8, so at is 8: the left part is "SELECT A
    // " and the right part " FROM T". In "SELECT (A)FROM T" no blank precedes FROM, so at equals
    // from and nothing is repeated; the clause brings its own blanks.
    return sSQL.left(at + (at < from ? 1 : 0)) + clause + sSQL.mid(at);
}

QString FilterOfItem(const QString& isamItem)
{
    const QString item = isamItem.trimmed();
    if (item.isEmpty())
        fail("No ISAM format selected.");
    const qsizetype colon = item.indexOf(QLatin1Char(':'));
    const QString filter = colon < 0 ? QString() : item.mid(colon + 1).trimmed();
    if (filter.isEmpty())
        fail("No ExportFilter mask specified.");
    const qsizetype star = filter.lastIndexOf(QLatin1Char('*'));
    // Runs from the last "*" up to, but without, the filter's final character, taken to be the
    // ")". "Excel Workbook (*.xlsx)" has 23 characters and its star at 16, so 6 are copied:
    // "*.xlsx". With no star, or a star at the very end, the mask is empty and becomes "*" below.
    QString mask = star < 0 ? QString() : filter.mid(star, filter.size() - 1 - star);
    if (mask.isEmpty())
        mask = QStringLiteral("*");
    return filter + QLatin1Char('|') + mask;
}

QString FreeSheetName(const QString& workbookPath, const QString& sTableName)
{
    QString name = sTableName;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    // The size is 0 for a missing file as well as an empty one. Neither has sheets to clash with,
    // so the reader is not called on them.
    if (QFileInfo(workbookPath).size() == 0)
        return name;
    QSet<QString> taken;
    for (const QString& sheet : xlsx::xlsxSheetNames(workbookPath))
        taken.insert(sheet.toCaseFolded());
    QString free = name;
    // Each try starts again from name, giving "t_2" and then "t_3", not "t_2_3". With "t" and
    // "t_2" present, "T" becomes "T_3", since case is folded on both sides.
    for (int n = 2; taken.contains(free.toCaseFolded()); ++n)
        free = name + QLatin1Char('_') + QString::number(n);
    return free;
}

QString EngineVersionKey(const QString& providerVersion)
{
    const qsizetype dot = providerVersion.indexOf(QLatin1Char('.'));
    if (dot < 0)
        throw com::ComError(com::ERR_TYPE_MISMATCH, qvcommon::componentName(),
                            QStringLiteral("Not an engine version: '%1'").arg(providerVersion));
    // "3.51" gives "3.5"; a text that ends at its dot gives just the number and the dot.
    return providerVersion.left(dot) + QLatin1Char('.') + providerVersion.mid(dot + 1, 1);
}

} // namespace wbnExportXLS
