// The run time's text functions: 1-based positions, Trim of spaces only, compare modes.
#pragma once

#include "Export.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vb {

enum VbCompareMethod : int {
    vbUseCompareOption = -1, // the modules' default, binary
    vbBinaryCompare = 0,
    vbTextCompare = 1,
};

enum VbStrConv : int {
    vbUpperCase = 1,
    vbLowerCase = 2,
    vbProperCase = 3,
};

inline const QString vbCr = QStringLiteral("\r");
inline const QString vbLf = QStringLiteral("\n");
inline const QString vbCrLf = QStringLiteral("\r\n");
inline const QString vbTab = QStringLiteral("\t");
inline const QString vbNullString = QString();

// Spaces only; tabs and line breaks stay.
QV_PLATFORM_EXPORT QString Trim(const QString& s);
QV_PLATFORM_EXPORT QString LTrim(const QString& s);
QV_PLATFORM_EXPORT QString RTrim(const QString& s);

// 1-based position of `find` in `s` from `start`, 0 when absent; error 5 for start < 1.
QV_PLATFORM_EXPORT int InStr(int start, const QString& s, const QString& find, int compare = vbBinaryCompare);
QV_PLATFORM_EXPORT int InStr(const QString& s, const QString& find, int compare = vbBinaryCompare);
// Searches backwards from `start` (-1: the end).
QV_PLATFORM_EXPORT int InStrRev(const QString& s, const QString& find, int start = -1, int compare = vbBinaryCompare);

// Error 5 for start < 1 or a negative length; length -1 takes the rest.
QV_PLATFORM_EXPORT QString Mid(const QString& s, int start, int length = -1);
QV_PLATFORM_EXPORT QString Left(const QString& s, int length);
QV_PLATFORM_EXPORT QString Right(const QString& s, int length);
QV_PLATFORM_EXPORT int Len(const QString& s);
// The part of a buffer the platform filled before its first NUL; the whole text when it holds none.
QV_PLATFORM_EXPORT QString beforeNull(const QString& s);
QV_PLATFORM_EXPORT QString UCase(const QString& s);
QV_PLATFORM_EXPORT QString LCase(const QString& s);
// vbUpperCase, vbLowerCase or vbProperCase (first letter of each word after a blank, tab,
// line break or NUL in capitals, the rest in small letters); error 5 for another.
QV_PLATFORM_EXPORT QString StrConv(const QString& s, int conversion);

// The result starts at `start`, as the run time's Replace does; count -1 replaces all.
QV_PLATFORM_EXPORT QString Replace(const QString& expression, const QString& find, const QString& replaceWith,
                                   int start = 1, int count = -1, int compare = vbBinaryCompare);
QV_PLATFORM_EXPORT QString Space(int number);
QV_PLATFORM_EXPORT QString String(int number, const QString& character);
QV_PLATFORM_EXPORT QString String(int number, int charCode);
// -1, 0 or 1.
QV_PLATFORM_EXPORT int StrComp(const QString& a, const QString& b, int compare = vbBinaryCompare);
// An empty expression gives an empty list; an empty delimiter gives the whole expression.
QV_PLATFORM_EXPORT QStringList Split(const QString& expression, const QString& delimiter = QStringLiteral(" "),
                                     int limit = -1, int compare = vbBinaryCompare);
QV_PLATFORM_EXPORT QString Join(const QStringList& list, const QString& delimiter = QStringLiteral(" "));

// Character codes of the Western (Windows-1252) code page, as the run time's Asc and Chr;
// AscW and ChrW are the UTF-16 code units. Error 5 for an empty text or a code out of range.
QV_PLATFORM_EXPORT int Asc(const QString& s);
QV_PLATFORM_EXPORT QString Chr(int code);
QV_PLATFORM_EXPORT int AscW(const QString& s);
QV_PLATFORM_EXPORT QString ChrW(int code);

} // namespace vb
