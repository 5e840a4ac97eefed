// Text functions with the run time's positions, limits and errors.
#include "vb/Strings.h"

#include "com/ComError.h"

namespace vb {

namespace {

// Wraps QString calls in the rules of the Visual Basic run time: positions count from 1, 0 means
// not found, and a bad argument raises a ComError through this helper. A typical function checks
// its numbers first, then turns the compare mode into a Qt case sensitivity, then handles empty or
// out-of-range text, and only then calls Qt with a position lowered by one. Asc and Chr read the
// same code page table in opposite directions, and String with a code builds on Chr. Nothing is
// kept between calls.
[[noreturn]] void fail(int32_t number)
{
    throw com::ComError(number);
}

// An unknown mode raises here, so callers ask for the sensitivity before their early returns; a
// wrong mode then fails even when the text is empty.
Qt::CaseSensitivity sensitivity(int compare)
{
    if (compare == vbTextCompare)
        return Qt::CaseInsensitive;
    if (compare == vbBinaryCompare || compare == vbUseCompareOption)
        return Qt::CaseSensitive;
    fail(com::ERR_INVALID_CALL);
}

// The code points 128 to 159 of Windows-1252; 0 where the code page has none.
constexpr char16_t CP1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return. Hyphens and
// apostrophes do not end a word.
bool isWordBreak(QChar c)
{
    return c == u' ' || c == u'\0' || (c.unicode() >= 9 && c.unicode() <= 13);
}

} // namespace

QString Trim(const QString& s)
{
    return RTrim(LTrim(s));
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    // The bound is tested before the character is read, so a text of spaces only ends with i at
    // its size and gives an empty result.
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

int InStr(int start, const QString& s, const QString& find, int compare)
{
    if (start < 1)
        fail(com::ERR_INVALID_CALL);
    const Qt::CaseSensitivity cs = sensitivity(compare);
    // This comes before the test for an empty `find`, so an empty `find` in "abc" gives 3 from
    // start 3 but 0 from start 4.
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // Qt's -1 for no match becomes 0 by the same + 1 that makes a hit 1-based. "an" in "banana"
    // from start 3 is searched from index 2, found at index 3 and returned as 4.
    return static_cast<int>(s.indexOf(find, start - 1, cs) + 1);
}

int InStr(const QString& s, const QString& find, int compare)
{
    return InStr(1, s, find, compare);
}

int InStrRev(const QString& s, const QString& find, int start, int compare)
{
    if (start == 0 || start < -1)
        fail(com::ERR_INVALID_CALL);
    const Qt::CaseSensitivity cs = sensitivity(compare);
    // Resolved before the range check below, which compares `start` with the size.
    if (start == -1)
        start = static_cast<int>(s.size());
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // The match must end at or before `start`.
    const qsizetype from = start - find.size();
    // Qt counts a negative start index from the end of the text, so without this return a `find`
    // longer than `start` could match beyond it. For "an" in "banana" with start 4, `from` is 2,
    // the hit is index 1 and the result 2.
    if (from < 0)
        return 0;
    return static_cast<int>(s.lastIndexOf(find, from, cs) + 1);
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1 || length < -1)
        fail(com::ERR_INVALID_CALL);
    if (start > s.size())
        return QString();
    // Length -1 is the marker for "the rest"; a length past the end is cut by Qt to what is there.
    return length == -1 ? s.mid(start - 1) : s.mid(start - 1, length);
}

QString Left(const QString& s, int length)
{
    if (length < 0)
        fail(com::ERR_INVALID_CALL);
    return s.left(length);
}

QString beforeNull(const QString& s)
{
    const qsizetype nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}

QString Right(const QString& s, int length)
{
    if (length < 0)
        fail(com::ERR_INVALID_CALL);
    return s.right(length);
}

int Len(const QString& s)
{
    return static_cast<int>(s.size());
}
QString UCase(const QString& s)
{
    return s.toUpper();
}
QString LCase(const QString& s)
{
    return s.toLower();
}

QString StrConv(const QString& s, int conversion)
{
    switch (conversion) {
    case vbUpperCase:
        return s.toUpper();
    case vbLowerCase:
        return s.toLower();
    case vbProperCase: {
        // Lowering everything first leaves only the word starts to change, so "hELLO wORLD"
        // becomes "Hello World".
        QString out = s.toLower();
        bool wordStart = true;
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (wordStart && out.at(i).isLetter())
                out[i] = out.at(i).toUpper();
            // Set from the current character whether or not it is a letter: in "3rd" the digit
            // uses up the word start and the "r" stays small.
            wordStart = isWordBreak(out.at(i));
        }
        return out;
    }
    default:
        fail(com::ERR_INVALID_CALL);
    }
}

QString Replace(const QString& expression, const QString& find, const QString& replaceWith, int start, int count,
                int compare)
{
    if (start < 1 || count < -1)
        fail(com::ERR_INVALID_CALL);
    const Qt::CaseSensitivity cs = sensitivity(compare);
    // The text before `start` is dropped, not copied: replacing "b" by "x" in "abcabc" from start
    // 3 works on "cabc" and gives "caxc".
    QString s = start > expression.size() ? QString() : expression.mid(start - 1);
    // An empty `find` would match at `pos` without moving it on, and with count -1 the loop below
    // would not end.
    if (find.isEmpty() || count == 0)
        return s;
    QString out;
    qsizetype pos = 0;
    int done = 0;
    while (count == -1 || done < count) {
        const qsizetype hit = s.indexOf(find, pos, cs);
        if (hit < 0)
            break;
        out += QStringView(s).mid(pos, hit - pos);
        out += replaceWith;
        // Continues behind the match in the source, so inserted text is not searched again and
        // matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
        pos = hit + find.size();
        ++done;
    }
    out += QStringView(s).mid(pos);
    return out;
}

QString Space(int number)
{
    if (number < 0)
        fail(com::ERR_INVALID_CALL);
    return QString(number, u' ');
}

QString String(int number, const QString& character)
{
    if (number < 0 || character.isEmpty())
        fail(com::ERR_INVALID_CALL);
    return QString(number, character.at(0));
}

QString String(int number, int charCode)
{
    if (number < 0)
        fail(com::ERR_INVALID_CALL);
    // Folds the code into 0 to 255, negative ones included, so Chr cannot raise here: 321 becomes
    // 65 and -1 becomes 255.
    return QString(number, Chr((charCode % 256 + 256) % 256).at(0));
}

int StrComp(const QString& a, const QString& b, int compare)
{
    const int r = QString::compare(a, b, sensitivity(compare));
    // Qt promises only the sign of its result, so it is reduced to -1, 0 or 1.
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

QStringList Split(const QString& expression, const QString& delimiter, int limit, int compare)
{
    if (limit < -1)
        fail(com::ERR_INVALID_CALL);
    const Qt::CaseSensitivity cs = sensitivity(compare);
    if (expression.isEmpty() || limit == 0)
        return {};
    if (delimiter.isEmpty() || limit == 1)
        return {expression};
    QStringList out;
    qsizetype pos = 0;
    // Stops one entry short of the limit because the rest is appended after the loop: "a,b,c" with
    // limit 2 gives "a" and "b,c". Neighbouring delimiters give empty entries.
    while (limit == -1 || out.size() < limit - 1) {
        const qsizetype hit = expression.indexOf(delimiter, pos, cs);
        if (hit < 0)
            break;
        out.append(expression.mid(pos, hit - pos));
        pos = hit + delimiter.size();
    }
    out.append(expression.mid(pos));
    return out;
}

QString Join(const QStringList& list, const QString& delimiter)
{
    return list.join(delimiter);
}

int Asc(const QString& s)
{
    if (s.isEmpty())
        fail(com::ERR_INVALID_CALL);
    const char16_t c = s.at(0).unicode();
    // In these two ranges the code page and Unicode have the same numbers; the characters of 128
    // to 159 need the table.
    if (c < 128 || (c >= 160 && c < 256))
        return c;
    for (int i = 0; i < 32; ++i)
        if (CP1252[i] == c)
            return 128 + i;
    return '?'; // no character of the code page: the run time gives "?"
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        fail(com::ERR_INVALID_CALL);
    // Code 128 reads slot 0 and gives the euro sign; slot 1 is 0, so code 129 keeps its own number
    // as the character.
    if (code >= 128 && code < 160)
        return QString(QChar(CP1252[code - 128] ? CP1252[code - 128] : char16_t(code)));
    return QString(QChar(char16_t(code)));
}

int AscW(const QString& s)
{
    if (s.isEmpty())
        fail(com::ERR_INVALID_CALL);
    return s.at(0).unicode();
}

QString ChrW(int code)
{
    if (code < -32768 || code > 65535)
        fail(com::ERR_INVALID_CALL);
    // Negative codes are the signed 16-bit form of the upper half: -1 becomes 65535 and -32768
    // becomes 32768.
    return QString(QChar(char16_t(code < 0 ? code + 65536 : code)));
}

} // namespace vb
