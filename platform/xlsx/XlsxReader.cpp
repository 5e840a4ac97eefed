// Reading a workbook's sheets back as text: inline and shared strings, numbers, Booleans, dated cells.
#include "xlsx/XlsxReader.h"

#include "vb/DateTime.h"
#include "xlsx/XlsxPackage.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace xlsx {

namespace {

// Undoes the _xHHHH_ escapes: each match becomes the one UTF-16 unit its four hex digits name, so
// "_x000D_" gives a carriage return. The text is scanned once from left to right and what was put
// back is not read again: "_x005F_x000D_" gives the plain text "_x000D_", not an underscore and a
// carriage return.
QString decodeEscapes(const QString& s)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    // A plain search spares the texts without an escape the cost of the pattern.
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    qsizetype from = 0;
    auto it = escape.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(s).mid(from, m.capturedStart() - from);
        out += QChar(ushort(m.captured(1).toUInt(nullptr, 16)));
        from = m.capturedEnd();
    }
    out += QStringView(s).mid(from);
    return out;
}

// The text of an <si> or <is> element: its <t> pieces, rich-text runs included, phonetic
// runs left out.
QString readStringItem(QXmlStreamReader& in)
{
    QString text;
    // The name is copied now because the reader moves on: the same loop serves <si> and <is>, and
    // stops with the reader on the end tag of the element it was called on.
    const QString end = in.name().toString();
    int skip = 0;
    while (!in.atEnd()) {
        const auto t = in.readNext();
        if (t == QXmlStreamReader::StartElement) {
            // Counted, not flagged, so that a <t> is taken only when no <rPh> is open around it.
            if (in.name() == QLatin1String("rPh"))
                ++skip;
            else if (in.name() == QLatin1String("t") && skip == 0)
                text += in.readElementText();
        } else if (t == QXmlStreamReader::EndElement) {
            if (in.name() == QLatin1String("rPh"))
                --skip;
            else if (in.name() == end)
                break;
        }
    }
    return decodeEscapes(text);
}

// Built-in formats are known by their number; any other number is a date only if its custom code
// still holds a date or time letter once the literals are gone.
bool isDateFormat(int id, const QHash<int, QString>& custom)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    if (!custom.contains(id))
        return false;
    QString code = custom.value(id);
    // Quoted text, bracketed parts and backslashed characters go first, because their letters are
    // no date codes: "[Red]0.00" would otherwise count as a date for its "d".
    code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]|\\\\.")));
    return code.contains(QRegularExpression(QStringLiteral("[ymdhsYMDHS]")));
}

// Reads the letters as a number in base 26 with digits 1 to 26 and stops at the row number: "AB12"
// gives 1 * 26 + 2 = 28, hence the zero-based column 27.
int columnOf(const QString& ref)
{
    int n = 0;
    for (QChar c : ref) {
        if (!c.isLetter())
            break;
        n = n * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return n - 1;
}

QString dateText(double serial)
{
    // Rounding to whole milliseconds removes the error of the binary fraction; 1.5 days become
    // 129600000 ms.
    const qint64 ms = qRound64(serial * 86400000.0);
    // Counted from a day zero with no zone: a serial is a wall-clock value.
    QString text = vb::sortableDateText(vb::wallDate(vb::zeroDate()).addMSecs(ms));
    if (text.isEmpty())
        throw engineError(3421);
    return text;
}

} // namespace

QStringList xlsxSheetNames(const QString& workbookPath)
{
    Package pkg(workbookPath, false);
    QStringList names;
    for (const auto& s : pkg.workbook().sheets)
        names.append(s.name);
    return names;
}

// Shared strings and styles are loaded before the cells, since a cell holds only indexes into
// both.
QList<QStringList> readXlsxSheet(const QString& workbookPath, const QString& sheetName)
{
    Package pkg(workbookPath, false);
    const Workbook wb = pkg.workbook();
    QString part;
    for (const auto& s : wb.sheets)
        if (s.name.compare(sheetName, Qt::CaseInsensitive) == 0)
            part = s.part;
    if (part.isEmpty())
        throw engineError(3011, sheetName);

    QStringList shared;
    const QString sharedPart = wb.partOf(REL_SHARED_STRINGS);
    // Without this part the list stays empty, and a cell that points into it reads as an empty
    // text.
    if (!sharedPart.isEmpty() && pkg.has(sharedPart)) {
        QXmlStreamReader in(pkg.read(sharedPart));
        while (!in.atEnd())
            if (in.readNext() == QXmlStreamReader::StartElement && in.name() == QLatin1String("si"))
                shared.append(readStringItem(in));
    }

    // Indexed as the cells' "s" attribute counts: by position of the <xf> within <cellXfs>.
    QList<bool> datedStyles;
    const QString stylesPart = wb.partOf(REL_STYLES);
    if (!stylesPart.isEmpty() && pkg.has(stylesPart)) {
        QXmlStreamReader in(pkg.read(stylesPart));
        QHash<int, QString> custom;
        // <cellStyleXfs> holds <xf> elements too; counting those would shift each index after
        // them.
        bool inXfs = false;
        while (!in.atEnd()) {
            const auto t = in.readNext();
            if (t == QXmlStreamReader::StartElement) {
                const auto a = in.attributes();
                // The format codes stand ahead of <cellXfs> in a style sheet, so the map is filled
                // by the time a style is judged.
                if (in.name() == QLatin1String("numFmt"))
                    custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  a.value(QLatin1String("formatCode")).toString());
                else if (in.name() == QLatin1String("cellXfs"))
                    inXfs = true;
                else if (inXfs && in.name() == QLatin1String("xf"))
                    datedStyles.append(isDateFormat(a.value(QLatin1String("numFmtId")).toInt(), custom));
            } else if (t == QXmlStreamReader::EndElement && in.name() == QLatin1String("cellXfs")) {
                inXfs = false;
            }
        }
    }

    QList<QStringList> rows;
    QXmlStreamReader in(pkg.read(part));
    QStringList* row = nullptr;
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (in.name() == QLatin1String("row")) {
            const int r = in.attributes().value(QLatin1String("r")).toInt();
            // Rows left out of the XML are put back as empty ones, so that a list index is the row
            // number less one: with 2 rows read, r="5" adds two empty rows and lands at index 4.
            while (r > 0 && rows.size() < r - 1)
                rows.append(QStringList());
            rows.append(QStringList());
            // Appending may move the rows in memory, so the pointer is taken anew after each
            // append.
            row = &rows.last();
        } else if (in.name() == QLatin1String("c") && row) {
            const auto a = in.attributes();
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.value(QLatin1String("s")).toInt();
            const QString ref = a.value(QLatin1String("r")).toString();
            // A cell without a reference follows the last one in its row.
            const int column = ref.isEmpty() ? int(row->size()) : columnOf(ref);
            QString value;
            while (!in.atEnd()) {
                const auto t = in.readNext();
                if (t == QXmlStreamReader::EndElement && in.name() == QLatin1String("c"))
                    break;
                if (t != QXmlStreamReader::StartElement)
                    continue;
                if (in.name() == QLatin1String("is"))
                    value = readStringItem(in);
                else if (in.name() == QLatin1String("v"))
                    value = in.readElementText();
            }
            // The type decides how the raw value reads. An index outside the shared strings gives
            // an empty text, a style outside the list counts as undated, and an untyped number in
            // an undated style stays as written.
            if (type == QLatin1String("s"))
                value = shared.value(value.toInt());
            else if (type == QLatin1String("b"))
                value = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            else if ((type.isEmpty() || type == QLatin1String("n")) && !value.isEmpty() && datedStyles.value(style))
                value = dateText(value.toDouble());
            else if (type == QLatin1String("str"))
                value = decodeEscapes(value);
            // Blank cells are missing from the XML: a row that starts at C1 gets two empty texts
            // before its value goes to index 2. A column already reached is overwritten.
            while (row->size() < column)
                row->append(QString());
            if (row->size() == column)
                row->append(value);
            else
                (*row)[column] = value;
        }
    }
    // The loop also ends at malformed XML, so the rows gathered up to there are refused here and
    // not returned as a whole sheet.
    if (in.hasError())
        throw engineError(3274);
    return rows;
}

} // namespace xlsx
