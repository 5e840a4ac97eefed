// The error type and the run time's error texts.
#include "com/ComError.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace com {

// Builds the errors that components throw to one another and maps other failures onto the same
// numbered form. errorText supplies the standard wording, fileError turns an errno value into a
// number and a text with the path, and currentError converts the exception being handled. The
// what_ text is made from the member description_, not from the parameter, which has already been
// moved from; this depends on description_ being declared before what_.
ComError::ComError(int32_t number, QString source, QString description)
    : number_(number), source_(std::move(source)), description_(std::move(description)),
      what_(description_.toStdString())
{
}

ComError::ComError(int32_t number, QString source) : ComError(number, std::move(source), errorText(number)) {}

ComError::ComError(const ComError&) = default;
ComError& ComError::operator=(const ComError&) = default;
ComError::~ComError() = default;

const char* ComError::what() const noexcept
{
    // The UTF-8 text was converted in the constructor, so nothing here can throw. The pointer
    // stays valid only as long as this object lives and is not assigned to.
    return what_.c_str();
}

QString errorText(int32_t number)
{
    switch (number) {
    case 3:
        return QStringLiteral("Return without GoSub");
    case 5:
        return QStringLiteral("Invalid procedure call or argument");
    case 6:
        return QStringLiteral("Overflow");
    case 7:
        return QStringLiteral("Out of memory");
    case 9:
        return QStringLiteral("Subscript out of range");
    case 10:
        return QStringLiteral("This array is fixed or temporarily locked");
    case 11:
        return QStringLiteral("Division by zero");
    case 13:
        return QStringLiteral("Type mismatch");
    case 28:
        return QStringLiteral("Out of stack space");
    case 48:
        return QStringLiteral("Error in loading DLL");
    case 52:
        return QStringLiteral("Bad file name or number");
    case 53:
        return QStringLiteral("File not found");
    case 54:
        return QStringLiteral("Bad file mode");
    case 55:
        return QStringLiteral("File already open");
    case 57:
        return QStringLiteral("Device I/O error");
    case 58:
        return QStringLiteral("File already exists");
    case 61:
        return QStringLiteral("Disk full");
    case 62:
        return QStringLiteral("Input past end of file");
    case 67:
        return QStringLiteral("Too many files");
    case 68:
        return QStringLiteral("Device unavailable");
    case 70:
        return QStringLiteral("Permission denied");
    case 71:
        return QStringLiteral("Disk not ready");
    case 74:
        return QStringLiteral("Can't rename with different drive");
    case 75:
        return QStringLiteral("Path/File access error");
    case 76:
        return QStringLiteral("Path not found");
    case 91:
        return QStringLiteral("Object variable or With block variable not set");
    case 92:
        return QStringLiteral("For loop not initialized");
    case 94:
        return QStringLiteral("Invalid use of Null");
    case 326:
        return QStringLiteral("Resource with identifier not found");
    case 380:
        return QStringLiteral("Invalid property value");
    case 424:
        return QStringLiteral("Object required");
    case 429:
        return QStringLiteral("ActiveX component can't create object");
    case 438:
        return QStringLiteral("Object doesn't support this property or method");
    case 440:
        return QStringLiteral("Automation error");
    case 450:
        return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case 457:
        return QStringLiteral("This key is already associated with an element of this collection");
    case 458:
        return QStringLiteral("Variable uses an Automation type not supported in Visual Basic");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

ComError fileError(int systemError, const QString& source, const QString& path)
{
    // Stays in force for any system error the switch doesn't list, such as EIO.
    int32_t number = ERR_PATH_FILE_ACCESS;
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        number = ERR_DISK_FULL;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        number = ERR_PERMISSION_DENIED;
        break;
    // ENOENT is the same whether the file or a folder above it is missing, so a missing file also
    // gives 76 here, not 53.
    case ENOENT:
    case ENOTDIR:
        number = ERR_PATH_NOT_FOUND;
        break;
    default:
        break;
    }
    // Both values go in with a single arg call, so a path that itself contains "%1" is left as it
    // is; chained calls would replace it.
    QString text = QStringLiteral("%1 (%2)").arg(errorText(number), path);
    // Only 75 gets the system's reason, as the other numbers already say what went wrong. With EIO
    // the text reads like "Path/File access error (/a/b): Input/output error". A code of 0 holds
    // no reason, so nothing is added.
    if (number == ERR_PATH_FILE_ACCESS && systemError != 0)
        text += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemError));
    return ComError(number, source, text);
}

// Call this only from inside a catch block: the bare throw rethrows the exception being handled,
// and with none in flight it ends the program through std::terminate. The handlers run from
// specific to general, because ComError, bad_alloc and out_of_range all derive from std::exception
// and would otherwise be caught as 440.
ComError currentError(const QString& source)
{
    try {
        throw;
    } catch (const ComError& e) {
        // Keeps the error's own source; the source argument is used only for the other exception
        // types.
        return e;
    } catch (const std::bad_alloc&) {
        return ComError(ERR_OUT_OF_MEMORY, source);
    } catch (const std::out_of_range&) {
        // The exception's own text is dropped in favour of the standard "Subscript out of range".
        return ComError(ERR_SUBSCRIPT, source);
    } catch (const std::exception& e) {
        return ComError(440, source, QString::fromUtf8(e.what()));
    } catch (...) {
        // Reached by thrown values not derived from std::exception, such as an int; they carry no
        // text to pass on, so the description is "Automation error".
        return ComError(440, source, errorText(440));
    }
}

} // namespace com
