// The fault log's file format, shared by its writer (the shell) and its reader (the fault manager).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qvcommon {

// "QVALEFAULT.LOG", in the folder that sys::faultLogFolder() names.
QString faultLogName();
// Between the shell's eight fields: "@", "~", U+00A6.
QString shellFieldSeparator();
// Between the fault manager's twelve fields: U+00A6, "@", "~".
QString augmentedFieldSeparator();

// The file's bytes for a record: a double quote, the record with every double quote doubled,
// a double quote, CR LF; UTF-8.
QByteArray faultLogBytes(const QString& record);
// The record of a file's bytes: the text after the opening double quote up to the closing
// one, a doubled double quote read as one; empty for an empty file.
QString faultLogRecord(const QByteArray& bytes);
// The record of a file that holds one whole quoted record and nothing after it but its line
// break; nothing for any other file (no opening quote, no closing quote, more text after it).
std::optional<QString> wholeFaultLogRecord(const QByteArray& bytes);

} // namespace qvcommon
