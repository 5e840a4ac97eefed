// The spreadsheet writer: one query result written as a worksheet, streamed row by row.
#include "xlsx/XlsxWriter.h"

#include "xlsx/XlsxPackage.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace xlsx {

namespace {

// The sizes of an .xlsx worksheet, the last cell being XFD1048576. The heading row counts too,
// which leaves 1048575 rows for data.
constexpr int MAX_ROWS = 1048576;
constexpr int MAX_COLUMNS = 16384;
// Built-in number formats of the date styles the driver adds: date, date and time, time.
constexpr int FMT_DATE = 14;
constexpr int FMT_DATETIME = 22;
constexpr int FMT_TIME = 21;

const QString CT_WORKSHEET =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
const QString CT_STYLES = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");

// Names an element the way the part at hand does: "sheet" under a default namespace, "x:sheet"
// where the prefix is "x".
QString qualified(const QString& prefix, const char* local)
{
    return prefix.isEmpty() ? QString::fromLatin1(local) : prefix + QLatin1Char(':') + QLatin1String(local);
}

// A workbook holds sheet names of 1 to 31 characters without : \ / ? * [ ] and not
// framed by apostrophes.
bool isValidSheetName(const QString& name)
{
    // "History" is refused in any case of its letters, besides the length and the apostrophes at
    // either end.
    if (name.isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')) ||
        name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        return false;
    for (QChar c : name)
        if (QStringLiteral(":\\/?*[]").contains(c) || c.unicode() < 0x20)
            return false;
    return true;
}

// Text as a cell holds it: characters XML cannot carry (and the carriage return, which XML
// reads as a line feed) are written in the workbook's own _xHHHH_ escape, and an underscore
// that would read as one is escaped itself.
QString cellText(const QString& s)
{
    // most texts need nothing: they are handed on as they are
    if (std::none_of(s.cbegin(), s.cend(), [](QChar c) {
            // This test is wider than need be: a tab, a line feed or any underscore also leads to
            // the full pass below, which then leaves most of them alone.
            const ushort u = c.unicode();
            return u < 0x20 || u == '_' || c.isSurrogate() || u >= 0xFFFE;
        }))
        return s;
    // Matched only at the underscore being looked at. "a_b" stays as it is, while the literal text
    // "_x0041_" is written "_x005F_x0041_" and so does not read back as "A".
    static const QRegularExpression escapeLike(QStringLiteral("_x[0-9A-Fa-f]{4}_"));
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const ushort u = c.unicode();
        // Tab and line feed are the two control characters that stay as they are.
        bool bad = (u < 0x20 && u != 0x09 && u != 0x0A) || u == 0xFFFE || u == 0xFFFF;
        // A proper surrogate pair is copied whole and both its units are passed over; half a pair
        // is no character and is escaped like a control character.
        if (c.isHighSurrogate()) {
            if (i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
                out += c;
                out += s.at(++i);
                continue;
            }
            bad = true;
        } else if (c.isLowSurrogate()) {
            bad = true;
        }
        // Four upper-case digits with leading zeros: a carriage return becomes "_x000D_".
        if (bad)
            out += QStringLiteral("_x%1_").arg(QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else if (u == '_' &&
                 escapeLike.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                     .hasMatch())
            out += QLatin1String("_x005F_");
        else
            out += c;
    }
    return out;
}

// Turns a zero-based column into letters from the right, with digits 1 to 26 and no zero. For 27,
// n is 28: 27 % 26 = 1 gives "B", then n = 27 / 26 = 1 gives "A", hence "AB".
QString columnRef(int column)
{
    QString ref;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        ref.prepend(QChar(u'A' + (n - 1) % 26));
    return ref;
}

// A number in its shortest form that reads back the same.
template <class Number> QByteArray shortestNumber(Number n)
{
    // The type of the number matters: a float 0.1 is written "0.1", where its value widened to
    // double would need many more digits. The output depends on no locale and has no closing zero,
    // so its length comes from the returned pointer.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return QByteArray(buf, r.ptr - buf);
}

// Text as XML character data in UTF-8.
void appendEscaped(QByteArray& out, const QString& s)
{
    // Searching bytes is enough, as no byte of a multi-byte UTF-8 character equals "&", "<" or
    // ">". Quotation marks are left alone, so the result suits element content but not an
    // attribute.
    const QByteArray u = s.toUtf8();
    qsizetype from = 0;
    for (qsizetype i = 0; i < u.size(); ++i) {
        const char c = u[i];
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
        if (!entity)
            continue;
        out.append(u.constData() + from, i - from);
        out.append(entity);
        // Everything before this index has been written; runs between entities are appended in one
        // piece.
        from = i + 1;
    }
    out.append(u.constData() + from, u.size() - from);
}

// Days since the workbook's day zero, 30 December 1899, with the time as the fraction.
double serialOf(const QDate& d, const QTime& t)
{
    // 1 January 1900 at noon gives 2.5. An invalid time counts as none and yields a whole number.
    return double(QDate(1899, 12, 30).daysTo(d)) + (t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0);
}

// What the latest sheet written on this thread cut (takeCutCells).
thread_local QList<CutCells> lastCuts;

struct DateStyles {
    // Positions in the style sheet's <cellXfs>. 0 is the workbook's first style, for which a cell
    // carries no style attribute.
    int date = 0, dateTime = 0, time = 0;
};

// The sheet's XML, written directly: a result of many rows and a handful of cell forms.
class SheetWriter {
public:
    // The XML collects in a buffer that goes to `out` every few hundred rows: writing each
    // piece to the device costs more than the rest of the work.
    SheetWriter(DeflatedPart* out, const DateStyles& styles) : out_(out), styles_(styles)
    {
        // The spreadsheet namespace is the default one here, so the cells below need no prefix.
        buffer_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><worksheet xmlns=\"";
        buffer_ += MAIN_NS.toUtf8();
        buffer_ += "\"><sheetData>";
    }

    void row(const QVariantList& values)
    {
        // Checked before anything of the row is written. The exception ends the whole export, not
        // just this row.
        if (rowNo_ >= MAX_ROWS)
            throw com::ComError(3035, QStringLiteral("DAO.Database"),
                                QStringLiteral("A worksheet cannot hold more than %1 rows.").arg(MAX_ROWS));
        // Row numbers start at 1, and the digits are kept because each cell reference of the row
        // ends in them.
        ++rowNo_;
        rowText_ = QByteArray::number(rowNo_);
        buffer_ += "<row r=\"";
        buffer_ += rowText_;
        buffer_ += "\">";
        // Values past the last column a sheet can have are dropped.
        const int n = std::min<int>(values.size(), MAX_COLUMNS);
        // Column letters are worked out once, as far as the widest row so far, and reused by the
        // rows after it; start() relies on them being there.
        while (columns_.size() < n)
            columns_.append(columnRef(int(columns_.size())).toLatin1());
        for (int c = 0; c < n; ++c)
            cell(c, values.at(c));
        buffer_ += "</row>";
        // The buffer is handed on only between rows, once it has passed 256 KB.
        if (buffer_.size() > 256 * 1024)
            flush();
    }

    // Closes the XML and hands over the rest of the buffer. The device has a finish() of its own,
    // which must follow before its sizes are used.
    void finish()
    {
        buffer_ += "</sheetData></worksheet>";
        flush();
    }

    // The cells of each column whose text was cut to the workbook's limit.
    const std::vector<int>& cutCells() const { return cut_; }

private:
    // Opens a cell such as <c r="B7" t="b">, leaving out a null type and style 0. The caller
    // writes the content and the closing tag.
    void start(int column, const char* type, int style)
    {
        buffer_ += "<c r=\"";
        buffer_ += columns_.at(column);
        buffer_ += rowText_;
        buffer_ += '"';
        if (type) {
            buffer_ += " t=\"";
            buffer_ += type;
            buffer_ += '"';
        }
        if (style) {
            buffer_ += " s=\"";
            buffer_ += QByteArray::number(style);
            buffer_ += '"';
        }
        buffer_ += '>';
    }

    // A cell without a type attribute holds a number; dates pass through here as well, told apart
    // only by their style.
    void number(int column, const QByteArray& v, int style = 0)
    {
        start(column, nullptr, style);
        buffer_ += "<v>";
        buffer_ += v;
        buffer_ += "</v></c>";
    }

    void text(int column, const QString& whole)
    {
        QString kept;
        // The limit is applied to the text before escaping, so the longer escapes and entities do
        // not use it up.
        if (whole.size() > XLSX_CELL_TEXT_MAX) {
            // If the last unit to be kept is the first half of a surrogate pair, the cut falls one
            // unit earlier and the pair goes as a whole.
            const qsizetype n =
                whole.at(XLSX_CELL_TEXT_MAX - 1).isHighSurrogate() ? XLSX_CELL_TEXT_MAX - 1 : XLSX_CELL_TEXT_MAX;
            kept = whole.left(n);
            // Grows only as far as the rightmost column with a cut, so the list may be shorter
            // than the row and is empty when nothing was cut.
            if (cut_.size() <= size_t(column))
                cut_.resize(size_t(column) + 1);
            ++cut_[size_t(column)];
        }
        // A null text means nothing was cut, and the original is then used without a copy.
        const QString& s = kept.isNull() ? whole : kept;
        // The text stands in the cell itself, so the workbook's shared strings need not be read or
        // changed.
        start(column, "inlineStr", 0);
        // Without the attribute a program may drop white space at the start or end of the text.
        buffer_ +=
            !s.isEmpty() && (s.front().isSpace() || s.back().isSpace()) ? "<is><t xml:space=\"preserve\">" : "<is><t>";
        appendEscaped(buffer_, cellText(s));
        buffer_ += "</t></is></c>";
    }

    // Picks the cell form by the type the variant holds. Types not listed, strings among them, are
    // written as their text.
    void cell(int column, const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return; // Empty and Null leave the cell blank
        switch (v.typeId()) {
        case QMetaType::Bool:
            start(column, "b", 0);
            buffer_ += v.toBool() ? "<v>1</v></c>" : "<v>0</v></c>";
            return;
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            number(column, QByteArray::number(v.toLongLong()));
            return;
        // Kept apart from the signed types because the upper half of the unsigned range does not
        // fit a signed 64-bit number.
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            number(column, QByteArray::number(v.toULongLong()));
            return;
        case QMetaType::Float: {
            const float f = v.toFloat();
            // Infinity and not-a-number have no numeric form in a cell and are written as text.
            std::isfinite(f) ? number(column, shortestNumber(f)) : text(column, v.toString());
            return;
        }
        case QMetaType::Double: {
            const double d = v.toDouble();
            std::isfinite(d) ? number(column, shortestNumber(d)) : text(column, v.toString());
            return;
        }
        // An invalid date, time or date-time leaves the cell blank.
        case QMetaType::QDate:
            if (v.toDate().isValid())
                number(column, shortestNumber(serialOf(v.toDate(), QTime())), styles_.date);
            return;
        case QMetaType::QTime:
            // Day zero contributes 0 days, so only the fraction remains: 18:00 is 0.75.
            if (v.toTime().isValid())
                number(column, shortestNumber(serialOf(QDate(1899, 12, 30), v.toTime())), styles_.time);
            return;
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid())
                return;
            // A date-time at exactly midnight takes the date style and shows no 00:00.
            const bool dayOnly = dt.time() == QTime(0, 0);
            number(column, shortestNumber(serialOf(dt.date(), dt.time())), dayOnly ? styles_.date : styles_.dateTime);
            return;
        }
        default:
            if (const QString s = v.toString(); !s.isEmpty())
                text(column, s); // an empty text leaves the cell blank, as Null does
        }
    }

    // A short or failed write ends the export with the device's own reason; the buffer is emptied
    // only after the device took all of it.
    void flush()
    {
        if (out_->write(buffer_) != buffer_.size())
            throw out_->failure();
        buffer_.clear();
    }

    DeflatedPart* out_;
    QByteArray buffer_;
    DateStyles styles_;
    int rowNo_ = 0;
    QByteArray rowText_;
    QList<QByteArray> columns_; // "A", "B", ... as far as the rows reach
    std::vector<int> cut_;      // by column
};

// The empty workbook a new file starts as: no sheet yet, one default style.
void writeEmptyWorkbook(Package& pkg)
{
    // Lists just the two parts written here; addContentType() adds an entry for each sheet later.
    pkg.write(QStringLiteral("[Content_Types].xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
              "<Override PartName=\"/xl/styles.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
              "</Types>");
    pkg.write(QStringLiteral("_rels/.rels"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
              "Target=\"xl/workbook.xml\"/></Relationships>");
    // <sheets/> must be there though empty, since the new sheet is appended to that element.
    pkg.write(QStringLiteral("xl/workbook.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<sheets/></workbook>");
    pkg.write(QStringLiteral("xl/_rels/workbook.xml.rels"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
              "Target=\"styles.xml\"/></Relationships>");
    // The one style in <cellXfs> has index 0, so the three date styles added later become 1, 2 and
    // 3.
    pkg.write(QStringLiteral("xl/styles.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
              "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
              "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
              "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
              "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
              "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
              "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
              "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
              "</styleSheet>");
}

// Keeps the closing slash: "xl/workbook.xml" gives "xl/", and a part at the top of the package
// gives an empty text.
QString folderOf(const QString& part)
{
    return part.left(part.lastIndexOf(QLatin1Char('/')) + 1);
}

// A part below the source's folder gets a relative target: from "xl/workbook.xml",
// "xl/worksheets/sheet1.xml" becomes "worksheets/sheet1.xml". Any other part is named from the
// package root with a leading slash.
QString targetFrom(const QString& sourcePart, const QString& part)
{
    const QString dir = folderOf(sourcePart);
    return part.startsWith(dir) ? part.mid(dir.size()) : QLatin1Char('/') + part;
}

// Takes the lowest free number, filling gaps: with rId1 and rId3 in use the result is "rId2".
QString freeRelId(const QList<Relationship>& rels)
{
    for (int n = 1;; ++n) {
        const QString id = QStringLiteral("rId%1").arg(n);
        if (std::none_of(rels.begin(), rels.end(), [&](const Relationship& r) { return r.id == id; }))
            return id;
    }
}

void addRelationship(Package& pkg, Workbook& wb, const QString& type, const QString& part)
{
    const Relationship rel{freeRelId(wb.rels), type, part};
    const QString target = targetFrom(wb.part, part);
    auto add = [&](QXmlStreamWriter& w, const QString& prefix) {
        w.writeEmptyElement(qualified(prefix, "Relationship"));
        w.writeAttribute(QStringLiteral("Id"), rel.id);
        w.writeAttribute(QStringLiteral("Type"), rel.type);
        w.writeAttribute(QStringLiteral("Target"), target);
    };
    // An existing part is extended under its own prefix; otherwise a new one is written with the
    // namespace as default, which is why the entry then gets an empty prefix.
    if (pkg.has(wb.relsPart)) {
        pkg.write(wb.relsPart, appendToElement(pkg.read(wb.relsPart), QStringLiteral("Relationships"), add));
    } else {
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument(QStringLiteral("1.0"), true);
        w.writeStartElement(QStringLiteral("Relationships"));
        w.writeDefaultNamespace(PKGREL_NS);
        add(w, QString());
        w.writeEndDocument();
        pkg.write(wb.relsPart, xml);
    }
    // The list in memory must keep step with the part: the next free id is sought in it, and
    // writeXlsxSheet() takes the new sheet's id from its end.
    wb.rels.append(rel);
}

void addContentType(Package& pkg, const QString& part, const QString& contentType)
{
    const QString entry = QStringLiteral("[Content_Types].xml");
    pkg.write(entry, appendToElement(pkg.read(entry), QStringLiteral("Types"),
                                     [&](QXmlStreamWriter& w, const QString& prefix) {
                                         w.writeEmptyElement(qualified(prefix, "Override"));
                                         // Part names in the content types start with a slash,
                                         // entry names in the package do not.
                                         w.writeAttribute(QStringLiteral("PartName"), QLatin1Char('/') + part);
                                         w.writeAttribute(QStringLiteral("ContentType"), contentType);
                                     }));
}

// The lowest number not yet taken: after sheet1.xml and sheet2.xml comes sheet3.xml.
QString freePart(const Package& pkg, const QString& stem)
{
    for (int n = 1;; ++n) {
        const QString part = stem + QString::number(n) + QStringLiteral(".xml");
        if (!pkg.has(part))
            return part;
    }
}

// The workbook's cell styles for dates, date-times and times: plain ones it has already
// are reused, missing ones are added to its style sheet.
DateStyles dateStyles(Package& pkg, Workbook& wb)
{
    QString part = wb.partOf(REL_STYLES);
    if (part.isEmpty()) {
        // A styles.xml the workbook has no relationship to is not touched; the new part then gets
        // a numbered name such as "styles1.xml".
        part = pkg.has(folderOf(wb.part) + QStringLiteral("styles.xml")) ? freePart(pkg, folderOf(wb.part) + "styles")
                                                                         : folderOf(wb.part) + "styles.xml";
        pkg.write(part, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                        "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
                        "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
                        "<borders count=\"1\"><border/></borders>"
                        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellXfs>"
                        "</styleSheet>");
        addRelationship(pkg, wb, REL_STYLES, part);
        addContentType(pkg, part, CT_STYLES);
    }
    // The same text is read for its styles and later extended, so the positions counted here hold
    // for the part written back.
    const QByteArray xml = pkg.read(part);

    // The formats of the existing cell styles, in order; -1 for one that is more than a format.
    QList<int> formats;
    {
        QXmlStreamReader in(xml);
        // Depth tells the styles from other elements: an <xf> counts only directly below
        // <cellXfs>, and an element one level further down belongs to the style before it.
        int depth = 0, xfsDepth = -1;
        while (!in.atEnd()) {
            const auto t = in.readNext();
            if (t == QXmlStreamReader::StartElement) {
                ++depth;
                if (in.name() == QLatin1String("cellXfs") && xfsDepth < 0)
                    xfsDepth = depth;
                else if (xfsDepth >= 0 && depth == xfsDepth + 1 && in.name() == QLatin1String("xf")) {
                    const auto a = in.attributes();
                    // Only a style with the first font, fill and border is plain. Others keep
                    // their place as -1, which matches none of the formats asked for but still
                    // counts towards the index.
                    bool plain = true;
                    for (const char* k : {"fontId", "fillId", "borderId"})
                        plain = plain && a.value(QLatin1String(k)).toInt() == 0;
                    formats.append(plain ? a.value(QLatin1String("numFmtId")).toInt() : -1);
                } else if (xfsDepth >= 0 && depth == xfsDepth + 2 && !formats.isEmpty()) {
                    formats.last() = -1; // alignment or protection of its own
                }
            } else if (t == QXmlStreamReader::EndElement) {
                // Nothing after </cellXfs> is needed, so reading stops there.
                if (depth == xfsDepth)
                    break;
                --depth;
            }
        }
        if (in.hasError() || xfsDepth < 0)
            throw engineError(3274);
    }

    DateStyles styles;
    QList<int> added;
    // Gives the index of a plain style with this format, or the index it will have once appended.
    // With formats 0, 14 and -1, date is 1, date-time 3 and time 4. The three calls ask for
    // different formats, so the added ones need not be searched.
    auto styleFor = [&](int fmt) {
        int i = formats.indexOf(fmt);
        if (i < 0) {
            i = int(formats.size() + added.size());
            added.append(fmt);
        }
        return i;
    };
    styles.date = styleFor(FMT_DATE);
    styles.dateTime = styleFor(FMT_DATETIME);
    styles.time = styleFor(FMT_TIME);
    // A style sheet that has all three already is left as it is.
    if (!added.isEmpty()) {
        const int count = int(formats.size() + added.size());
        pkg.write(part, appendToElement(
                            xml, QStringLiteral("cellXfs"),
                            [&](QXmlStreamWriter& w, const QString& prefix) {
                                // Written in the order they were noted, because the indexes given
                                // out above depend on it.
                                for (int fmt : added) {
                                    w.writeEmptyElement(qualified(prefix, "xf"));
                                    w.writeAttribute(QStringLiteral("numFmtId"), QString::number(fmt));
                                    w.writeAttribute(QStringLiteral("fontId"), QStringLiteral("0"));
                                    w.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
                                    w.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
                                    w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
                                }
                            },
                            [&](QXmlStreamAttributes& attrs) {
                                // The list is rebuilt without its old count and the new total put
                                // at the end; an element that had no count gets one.
                                QXmlStreamAttributes edited;
                                for (const auto& a : attrs)
                                    if (a.qualifiedName() != QLatin1String("count"))
                                        edited.append(a);
                                edited.append(QStringLiteral("count"), QString::number(count));
                                attrs = edited;
                            }));
    }
    return styles;
}

} // namespace

// Styles are settled first, then the rows are streamed into a file apart, and only then is the
// sheet tied into the package. `nextRow` fills the row it is given and returns false at the end.
// An exception before the commit leaves the workbook file as it was.
void writeXlsxSheet(const QString& workbookPath, const QString& sheetName, const QStringList& columnNames,
                    const std::function<bool(QVariantList& row)>& nextRow)
{
    if (!isValidSheetName(sheetName))
        throw engineError(3125, sheetName);
    if (columnNames.size() > MAX_COLUMNS)
        throw engineError(3190);

    const QFileInfo file(workbookPath);
    // An existing file of zero bytes is treated as a new workbook too.
    const bool fresh = !file.exists() || file.size() == 0;
    Package pkg(workbookPath, fresh);
    if (fresh)
        writeEmptyWorkbook(pkg);
    Workbook wb = pkg.workbook();
    // Names that differ only in case count as the same sheet, and the clash is found before a
    // single row is fetched.
    for (const auto& s : wb.sheets)
        if (s.name.compare(sheetName, Qt::CaseInsensitive) == 0)
            throw engineError(3010, sheetName);

    // This comes before the first row because the cells carry the style indexes as they are
    // written.
    const DateStyles styles = dateStyles(pkg, wb);

    // The sheet goes to a file of its own first, so a long result never sits in memory,
    // compressed meanwhile.
    lastCuts.clear();
    // Gathered apart and published only after the commit, so a write that fails from here on
    // leaves no cuts to be reported.
    QList<CutCells> cuts;
    // Has to live until the commit, which copies the compressed data from its file.
    DeflatedPart sheetFile;
    {
        SheetWriter sheet(&sheetFile, styles);
        // The column names form row 1 and go through the same path as data, so a name that is too
        // long is cut and counted as well.
        QVariantList row;
        for (const auto& name : columnNames)
            row.append(name);
        sheet.row(row);
        for (;;) {
            // The callback gets an empty row each time, so it can append its values without
            // clearing.
            row.clear();
            if (!nextRow(row))
                break;
            sheet.row(row);
        }
        sheet.finish();
        // Columns without a cut are passed over. One beyond the given names is reported with an
        // empty name but still has its letters.
        for (size_t c = 0; c < sheet.cutCells().size(); ++c)
            if (const int n = sheet.cutCells()[c])
                cuts.append({columnNames.value(int(c)), columnRef(int(c)), n});
    }
    // Ends the compression and waits for it; size and checksum are final only now, and the package
    // needs them next.
    sheetFile.finish();

    const QString part = freePart(pkg, folderOf(wb.part) + QStringLiteral("worksheets/sheet"));
    pkg.writeDeflated(part, sheetFile);
    addRelationship(pkg, wb, REL_WORKSHEET, part);
    // addRelationship() has just appended the new sheet's entry, so its id is the last one.
    const QString relId = wb.rels.last().id;
    addContentType(pkg, part, CT_WORKSHEET);

    // One above the highest id in use, not the number of sheets: ids 1 and 3 lead to 4, and a new
    // workbook starts at 1.
    int sheetId = 0;
    for (const auto& s : wb.sheets)
        sheetId = std::max(sheetId, s.sheetId);
    const QByteArray workbookXml = pkg.read(wb.part);
    QString relPrefix = prefixOf(workbookXml, DOCREL_NS);
    // An attribute without a prefix belongs to no namespace, so a default binding is of no use for
    // the "id" attribute. Unless the root binds a real prefix, "r" is declared on the new element
    // itself.
    const bool declare = relPrefix.isNull() || relPrefix.isEmpty();
    if (declare)
        relPrefix = QStringLiteral("r");
    pkg.write(wb.part,
              appendToElement(workbookXml, QStringLiteral("sheets"), [&](QXmlStreamWriter& w, const QString& prefix) {
                  w.writeEmptyElement(qualified(prefix, "sheet"));
                  if (declare)
                      w.writeAttribute(QStringLiteral("xmlns:r"), DOCREL_NS);
                  w.writeAttribute(QStringLiteral("name"), sheetName);
                  w.writeAttribute(QStringLiteral("sheetId"), QString::number(sheetId + 1));
                  w.writeAttribute(relPrefix + QStringLiteral(":id"), relId);
              }));
    // The sheet, its relationship, its content type and the sheet list reach the file together.
    pkg.commit();
    lastCuts = cuts;
}

// Hands out the list and leaves an empty one, so a second call gives nothing. The list belongs to
// the thread: only the one that wrote the sheet finds its cuts here.
QList<CutCells> takeCutCells()
{
    return std::exchange(lastCuts, {});
}

} // namespace xlsx
