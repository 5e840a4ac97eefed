// What the unzip and zip classes share: library results, name rules, password and message texts.
#pragma once

#include <functional>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <cstdint>

typedef struct zip zip_t;

namespace qvCodec {

// Results of an unzip run, as the unzip library numbers them.
enum UnzipResult : int32_t {
    PK_OK = 0,
    PK_WARN = 1,
    PK_ERR = 2,
    PK_BADERR = 3,
    PK_NOZIP = 9,
    PK_FIND = 11,
    PK_DISK = 50,
    IZ_CTRLC = 80,
    IZ_BADPWD = 82,
};

// Results of a zip run, as the zip library numbers them.
enum ZipResult : int32_t {
    ZE_OK = 0,
    ZE_FORM = 3,
    ZE_ABORT = 9,
    ZE_NONE = 12,
    ZE_NAME = 13,
    ZE_WRITE = 14,
    ZE_CREAT = 15,
    ZE_PARMS = 16,
    ZE_OPEN = 18,
};

// A failed zip run is raised with this number plus the library's result.
inline constexpr int32_t ZIP_ERROR_BASE = static_cast<int32_t>(0x80040000);

// Names and specifications a run takes: the library's list holds 1 024 slots, the last empty.
inline constexpr int MAX_RUN_NAMES = 1023;

// A password reaches the library as at most this many bytes.
inline constexpr int MAX_PASSWORD_BYTES = 254;

// Library texts of 2 to 31 999 bytes are shown through Progress; others are not.
bool isProgressText(const QString& text);

// Shows a library text to the host through `show` (the class's Progress event) when it is
// one to show; a handler that fails changes nothing.
void progressToHost(const QString& text, const std::function<void(int32_t lCount, const QString& sMsg)>& show);

// Asks the host through `ask` (the class's Cancel event) whether to stop; a handler that
// fails counts as no.
bool cancelFromHost(const std::function<void(bool& bCancel)>& ask);

// The host's answer to a password request, spaces at both ends removed, as the bytes the
// archive is keyed with; empty means refused.
QByteArray passwordBytes(const QString& sPassword);

// Asks the host for a password through `ask` (the class's PasswordRequest event); a
// handler that fails counts as no answer.
QByteArray passwordFromHost(const std::function<void(QString& sPassword, bool& bCancel)>& ask, bool& refused);

// An archive name that would be written outside the target folder: absolute, a drive, or
// with a ".." step (either separator).
bool leadsOutside(const QString& entryName);

// A pattern with "*" and "?" as one expression over a whole name, made once for all the names
// it is matched against; "*" also crosses "/" when crossFolders.
QRegularExpression namePattern(const QString& pattern, bool caseInsensitive, bool crossFolders);
bool hasWildcards(const QString& spec);

// Line-end conversions of a text; a content with a zero byte is binary and stays as it is.
QByteArray lfToCrlf(const QByteArray& data);

// lfToCrlf over a text that arrives in pieces: a "\r" at the end of one piece still counts for
// a "\n" at the start of the next. The caller tells binary content apart beforehand.
class LfToCrlfStream {
public:
    QByteArray convert(const char* data, qsizetype size);

private:
    char m_previous = 0;
};
QByteArray crlfToLf(const QByteArray& data);

// The last error of an archive, as libzip words it.
QString archiveErrorText(zip_t* za);
QString openErrorText(int code);

} // namespace qvCodec
