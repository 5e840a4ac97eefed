// The one error type that crosses component boundaries: number, source and description.
#pragma once

#include "Export.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace com {

// The system's own error number, with a fixed English text per use.
constexpr int32_t SYSTEM_ERROR = static_cast<int32_t>(0x8004029A);

// Run-time error numbers the system relies on.
enum RuntimeError : int32_t {
    ERR_INVALID_CALL = 5,
    ERR_OVERFLOW = 6,
    ERR_OUT_OF_MEMORY = 7,
    ERR_SUBSCRIPT = 9,
    ERR_DIVISION_BY_ZERO = 11,
    ERR_TYPE_MISMATCH = 13,
    ERR_FILE_NOT_FOUND = 53,
    ERR_FILE_EXISTS = 58,
    ERR_DISK_FULL = 61,
    ERR_PERMISSION_DENIED = 70,
    ERR_PATH_FILE_ACCESS = 75,
    ERR_PATH_NOT_FOUND = 76,
    ERR_OBJECT_NOT_SET = 91,
    ERR_CANNOT_CREATE = 429,
    ERR_NOT_SUPPORTED = 438,
    ERR_DUPLICATE_KEY = 457,
};

class QV_PLATFORM_EXPORT ComError : public std::exception {
public:
    ComError(int32_t number, QString source, QString description);
    // An error of the run time with its standard text.
    explicit ComError(int32_t number, QString source = QString());
    ComError(const ComError&);
    ComError& operator=(const ComError&);
    ~ComError() override; // out of line: one type in every library

    const char* what() const noexcept override;

    int32_t number() const { return number_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }

private:
    int32_t number_;
    QString source_;
    QString description_;
    std::string what_;
};

// The run time's text for an error number ("Overflow", "Subscript out of range", ...);
// "Application-defined or object-defined error" for numbers it does not know.
QV_PLATFORM_EXPORT QString errorText(int32_t number);

// A failed file operation as the run time numbers it, from the system's error code (errno)
// taken right at the failure: 61 "Disk full" (no space, a quota or the file size limit), 70
// "Permission denied", 76 "Path not found", else 75 with the system's reason. The text names
// the file: "Disk full (/path/file)".
QV_PLATFORM_EXPORT ComError fileError(int systemError, const QString& source, const QString& path);

// Turns any exception in flight into a ComError: a ComError as it is, std::bad_alloc as
// "Out of memory", anything else as an application-defined error with its text.
QV_PLATFORM_EXPORT ComError currentError(const QString& source = QString());

} // namespace com
