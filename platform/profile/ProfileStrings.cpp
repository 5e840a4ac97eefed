// INI profile files: a line reader and writer that keeps every line it does not change.
#include "profile/ProfileStrings.h"

#include "com/ComError.h"
#include "system/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace profile {

namespace {

enum class Kind { Other, Section, Entry };

struct Line {
    QString text;
    Kind kind = Kind::Other;
    QString name; // the section's or the entry's name, trimmed
    // A line read from the file is written back as these bytes, its line break included, so
    // that a line in another code page is never rewritten; a changed line has none.
    QByteArray raw;
};

struct Document {
    QList<Line> lines;
    QString newline = QStringLiteral("\n");
    bool bom = false;
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Line classify(const QString& text)
{
    Line line{text, Kind::Other, {}, {}};
    const QString t = trimBlanks(text);
    if (t.startsWith(u';'))
        return line;
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        line.kind = Kind::Section;
        line.name = trimBlanks(QStringView(t).mid(1, close < 0 ? -1 : close - 1));
        return line;
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq > 0) {
        line.name = trimBlanks(QStringView(t).left(eq));
        if (!line.name.isEmpty())
            line.kind = Kind::Entry;
    }
    return line;
}

QString valueOf(const Line& line)
{
    QString v = trimBlanks(QStringView(line.text).mid(line.text.indexOf(u'=') + 1));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// The file's bytes; a file that cannot be read reads as an empty one, as the profile
// functions have it.
QByteArray readBytes(const QString& file)
{
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Each line is decoded alone: UTF-8 where it is valid, else Latin-1, so that one line in
// another code page does not change how the others read.
QString decodeLine(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

Document parse(QByteArray bytes)
{
    Document doc;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.bom = true;
        bytes.remove(0, 3);
    }
    if (bytes.contains("\r\n"))
        doc.newline = QStringLiteral("\r\n");
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        Line line = classify(decodeLine(QByteArrayView(bytes).sliced(start, end - start)));
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            ++end;
        line.raw = bytes.mid(start, end - start + (end < n ? 1 : 0));
        doc.lines.append(std::move(line));
        start = end + 1;
    }
    return doc;
}

Document load(const QString& file)
{
    return parse(readBytes(file));
}

// Reads go through here: the translator asks for every label, so a file is parsed again only
// when its bytes changed.
const Document& loadForReading(const QString& file)
{
    struct Entry {
        QByteArray bytes;
        Document doc;
    };
    thread_local QHash<QString, Entry> cache;
    QByteArray bytes = readBytes(file);
    auto it = cache.find(file);
    if (it != cache.end() && it->bytes == bytes)
        return it->doc;
    if (cache.size() >= 16)
        cache.clear();
    Document doc = parse(bytes);
    return cache.insert(file, Entry{std::move(bytes), std::move(doc)})->doc;
}

[[noreturn]] void fail(int32_t number, const QString& file)
{
    throw com::ComError(number, QString(), QStringLiteral("%1 (%2)").arg(com::errorText(number), file));
}

// The failures a write can meet, told before anything is written.
void checkWritable(const QString& file)
{
    if (file.isEmpty())
        fail(com::ERR_PATH_NOT_FOUND, file);
    const QFileInfo info(file);
    if (!info.absoluteDir().exists())
        fail(com::ERR_PATH_NOT_FOUND, file);
    if (info.exists() && (info.isDir() || !info.isWritable()))
        fail(75, file);
    if (!info.exists() && !QFileInfo(info.absolutePath()).isWritable())
        fail(com::ERR_PERMISSION_DENIED, file);
}

void save(const QString& file, const Document& doc)
{
    QByteArray bytes = doc.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const QByteArray newline = doc.newline.toLatin1();
    for (const Line& line : doc.lines) {
        if (line.raw.isEmpty()) {
            bytes += line.text.toUtf8();
            bytes += newline;
        } else {
            bytes += line.raw;
            if (!line.raw.endsWith('\n') && !line.raw.endsWith('\r'))
                bytes += newline; // the file's last line had no line break
        }
    }
    QString why;
    if (!sys::saveWhole(file, bytes, true, &why))
        throw com::ComError(75, QString(), QStringLiteral("%1 (%2): %3").arg(com::errorText(75), file, why));
}

// Calls fn(index) for every line that belongs to a section of that name, its header included.
template <class F> void forSection(const Document& doc, const QString& section, F fn)
{
    const QString wanted = trimBlanks(section);
    bool inside = false;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        if (doc.lines[i].kind == Kind::Section)
            inside = sameName(doc.lines[i].name, wanted);
        if (inside)
            fn(i);
    }
}

// Takes the lines out (indexes ascending) and writes the file; nothing to take out writes nothing.
void removeLines(const QString& file, Document& doc, const QList<qsizetype>& doomed)
{
    if (doomed.isEmpty())
        return;
    checkWritable(file);
    for (auto it = doomed.crbegin(); it != doomed.crend(); ++it)
        doc.lines.removeAt(*it);
    save(file, doc);
}

// A value that the reading rules would change (blanks at its ends, matching quotes around it)
// is written in quotes, so that it reads back as it was written.
QString storedForm(const QString& value)
{
    const bool blankEnds = !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()));
    const bool quoted =
        value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front();
    return blankEnds || quoted ? u'"' + value + u'"' : value;
}

// A NUL would split the names of a list apart.
bool hasLineBreak(const QString& s)
{
    return s.contains(u'\n') || s.contains(u'\r') || s.contains(QChar(u'\0'));
}

void checkNames(const QString& section, const QString& key, const QString& value)
{
    const QString s = trimBlanks(section);
    QString problem;
    if (s.isEmpty() || s.contains(u']') || hasLineBreak(s))
        problem = QStringLiteral("'%1' cannot be a section name").arg(section);
    else if (!isEntryName(key))
        problem = QStringLiteral("'%1' cannot be an entry name").arg(key);
    else if (hasLineBreak(value))
        problem = QStringLiteral("The value of '%1' holds a line break").arg(key);
    if (!problem.isEmpty())
        throw com::ComError(com::ERR_INVALID_CALL, QString(), problem);
}

} // namespace

bool isEntryName(const QString& key)
{
    const QString k = trimBlanks(key);
    return !k.isEmpty() && !k.contains(u'=') && !k.startsWith(u';') && !k.startsWith(u'[') && !hasLineBreak(k);
}

QString readString(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    const Document& doc = loadForReading(file);
    const QString wanted = trimBlanks(key);
    qsizetype found = -1;
    forSection(doc, section, [&](qsizetype i) {
        if (found < 0 && doc.lines[i].kind == Kind::Entry && sameName(doc.lines[i].name, wanted))
            found = i;
    });
    return found < 0 ? defaultValue : valueOf(doc.lines[found]);
}

QStringList sectionNames(const QString& file)
{
    const Document& doc = loadForReading(file);
    QStringList names;
    QSet<QString> seen;
    for (const Line& line : doc.lines) {
        if (line.kind == Kind::Section && !seen.contains(line.name.toCaseFolded())) {
            seen.insert(line.name.toCaseFolded());
            names.append(line.name);
        }
    }
    return names;
}

QStringList keyNames(const QString& file, const QString& section)
{
    const Document& doc = loadForReading(file);
    QStringList names;
    QSet<QString> seen;
    forSection(doc, section, [&](qsizetype i) {
        const Line& line = doc.lines[i];
        if (line.kind == Kind::Entry && !seen.contains(line.name.toCaseFolded())) {
            seen.insert(line.name.toCaseFolded());
            names.append(line.name);
        }
    });
    return names;
}

namespace {

// One write of writeString on the loaded document.
void applyWrite(Document& doc, const QString& section, const QString& key, const QString& value)
{
    const QString k = trimBlanks(key);
    qsizetype found = -1, header = -1;
    forSection(doc, section, [&](qsizetype i) {
        if (header < 0)
            header = i;
        if (found < 0 && doc.lines[i].kind == Kind::Entry && sameName(doc.lines[i].name, k))
            found = i;
    });
    // A new entry goes after the last filled line of the first section of that name.
    qsizetype lastFilled = header;
    for (qsizetype i = header + 1; header >= 0 && i < doc.lines.size() && doc.lines[i].kind != Kind::Section; ++i) {
        if (!trimBlanks(doc.lines[i].text).isEmpty())
            lastFilled = i;
    }
    if (found >= 0) {
        // The file's spelling of the name stays.
        doc.lines[found] = classify(doc.lines[found].name + u'=' + storedForm(value));
    } else if (header >= 0) {
        doc.lines.insert(lastFilled + 1, classify(k + u'=' + storedForm(value)));
    } else {
        if (!doc.lines.isEmpty() && !trimBlanks(doc.lines.back().text).isEmpty())
            doc.lines.append(classify(QString()));
        doc.lines.append(classify(u'[' + trimBlanks(section) + u']'));
        doc.lines.append(classify(k + u'=' + storedForm(value)));
    }
}

} // namespace

void writeString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    writeStrings(file, {Entry{section, key, value}});
}

void writeStrings(const QString& file, const QList<Entry>& entries)
{
    if (entries.isEmpty())
        return;
    for (const Entry& e : entries)
        checkNames(e.section, e.key, e.value);
    checkWritable(file);
    Document doc = load(file);
    for (const Entry& e : entries)
        applyWrite(doc, e.section, e.key, e.value);
    save(file, doc);
}

void removeKey(const QString& file, const QString& section, const QString& key)
{
    Document doc = load(file);
    const QString k = trimBlanks(key);
    QList<qsizetype> doomed;
    forSection(doc, section, [&](qsizetype i) {
        if (doc.lines[i].kind == Kind::Entry && sameName(doc.lines[i].name, k))
            doomed.append(i);
    });
    removeLines(file, doc, doomed);
}

void removeSection(const QString& file, const QString& section)
{
    Document doc = load(file);
    QList<qsizetype> doomed;
    forSection(doc, section, [&](qsizetype i) { doomed.append(i); });
    removeLines(file, doc, doomed);
}

void touchFile(const QString& file)
{
    checkWritable(file);
    QFile f(file);
    if (!f.open(QIODevice::Append))
        fail(75, file);
}

} // namespace profile
