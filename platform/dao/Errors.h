// The engine's error numbers and texts, and the mapping of SQLite's failures onto them.
#pragma once

#include "Export.h"
#include "com/ComError.h"

#include <QString>

struct sqlite3;

namespace dao {

// Jet's numbers for the failures callers and reports rely on.
enum JetError : int32_t {
    ERR_SYNTAX_QUERY = 3075,
    ERR_SYNTAX_INSERT = 3134,
    ERR_SYNTAX_UPDATE = 3144,
    ERR_SYNTAX_FROM = 3131,
    ERR_SYNTAX_CREATE_TABLE = 3290,
    ERR_SYNTAX_ALTER_TABLE = 3293,
    ERR_SYNTAX_CONSTRAINT = 3289,
    ERR_SYNTAX_CREATE_INDEX = 3291,
    ERR_INVALID_STATEMENT = 3129,
    ERR_TOO_FEW_PARAMETERS = 3061,
    ERR_TABLE_NOT_FOUND = 3078,
    ERR_TABLE_EXISTS = 3010,
    ERR_INDEX_EXISTS = 3375,
    ERR_INDEX_NOT_FOUND = 3011,
    ERR_FIELD_EXISTS = 3380,
    ERR_FIELD_NOT_FOUND = 3265,
    ERR_DUPLICATE_KEY = 3022,
    ERR_RELATED_RECORDS = 3200,
    ERR_RELATED_REQUIRED = 3201,
    ERR_FIELD_TOO_SMALL = 3163,
    ERR_REQUIRED_NULL = 3314,
    ERR_TYPE_CONVERSION = 3421,
    ERR_TYPE_MISMATCH = 3464,
    ERR_NOT_VALID_PASSWORD = 3031,
    ERR_FILE_IN_USE = 3045,
    ERR_FILE_NOT_FOUND = 3024,
    ERR_UNRECOGNIZED_FORMAT = 3343,
    ERR_CORRUPT = 3049,
    ERR_NO_CURRENT_RECORD = 3021,
    ERR_UPDATE_WITHOUT_EDIT = 3020,
    ERR_READ_ONLY = 3027,
    ERR_RECORD_DELETED = 3167,
    ERR_FIELD_NOT_UPDATABLE = 3164,
    ERR_OBJECT_INVALID = 3420,
    ERR_NOT_SUPPORTED = 3251,
    ERR_NO_TRANSACTION = 3034,
    ERR_DISK_IO = 3043,
    ERR_DISK_FULL = 3026,
    ERR_INVALID_PATTERN = 93, // the run time's Like error, as the expression service raises it
    ERR_PRIMARY_EXISTS = 3283,
    ERR_FIELD_IN_INDEX = 3280,
    ERR_NO_ISAM = 3170,
    ERR_NOT_A_BOOKMARK = 3159,
    ERR_SELECT_EXECUTE = 3065,
    ERR_INTEGRITY = 3285,
    ERR_DATABASE_EXISTS = 3204,
    ERR_INVALID_ARGUMENT = 3001,
    ERR_CHARACTERS_AFTER_END = 3142,
    ERR_IN_TRANSACTION = 3246,
};

// A Jet error with its text; %1 and %2 of the text are filled from the arguments.
QV_PLATFORM_EXPORT com::ComError jetError(int32_t number, const QString& arg1 = QString(),
                                          const QString& arg2 = QString());

// The Jet error for SQLite's failure `rc` on `db` while running `jetSql` (the caller's text).
QV_PLATFORM_EXPORT com::ComError sqliteError(sqlite3* db, int rc, const QString& jetSql);

} // namespace dao
