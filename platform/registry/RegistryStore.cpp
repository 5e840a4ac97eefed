// The registry store: one SQLite file of keys and values, shared safely between processes.
#include "registry/RegistryStore.h"

#include "system/PrivateFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace registry {

namespace {

// How long a call waits for another process holding the store.
constexpr int BUSY_TIMEOUT_MS = 15000;

constexpr int maxKeyNameLength = 255;
constexpr int maxValueNameLength = 16383;

const char* const schema = R"(
CREATE TABLE IF NOT EXISTS regkey(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  name TEXT NOT NULL,
  fold TEXT NOT NULL,
  UNIQUE(parent, fold));
CREATE TABLE IF NOT EXISTS regvalue(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  keyid INTEGER NOT NULL REFERENCES regkey(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  fold TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(keyid, fold));
INSERT OR IGNORE INTO regkey(id, parent, name, fold) VALUES
  (1, 0, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),
  (2, 0, 'HKEY_CURRENT_USER', 'hkey_current_user'),
  (3, 0, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine'),
  (4, 0, 'HKEY_USERS', 'hkey_users');
)";

QString fold(const QString& name)
{
    return name.toCaseFolded();
}

// The statements of one connection, each prepared once and kept for the connection's life:
// a value is read many times a second while pages are shown.
class StatementCache {
public:
    // The kept statement of `sql` when it is free, else a new one the caller finalizes.
    sqlite3_stmt* take(sqlite3* db, const char* sql, bool& kept)
    {
        if (db != db_) {
            forget();
            db_ = db;
        }
        auto& slot = kept_[sql];
        kept = !slot.busy;
        if (kept && !slot.stmt &&
            sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot.stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(slot.stmt);
            slot.stmt = nullptr;
        }
        if (kept && slot.stmt) {
            slot.busy = true;
            return slot.stmt;
        }
        kept = false;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr;
        }
        return stmt;
    }
    void give(const char* sql, sqlite3_stmt* stmt)
    {
        auto& slot = kept_[sql];
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        slot.busy = false;
    }
    // Before the connection closes.
    void clear()
    {
        for (auto& [sql, slot] : kept_)
            sqlite3_finalize(slot.stmt);
        forget();
    }
    // The statements of a connection this process does not close (a parent process's).
    void forget()
    {
        kept_.clear();
        db_ = nullptr;
    }

private:
    struct Slot {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };
    // By the statement's text, which is always a literal of this file.
    std::map<const char*, Slot> kept_;
    sqlite3* db_ = nullptr;
};

// The statements of the store's connection.
StatementCache& statements();

// A prepared statement of the connection, reset and kept for the next call when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : sql_(sql) { stmt_ = statements().take(db, sql, kept_); }
    ~Statement()
    {
        if (kept_)
            statements().give(sql_, stmt_);
        else
            sqlite3_finalize(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& bind(int i, int64_t v)
    {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& bind(int i, const QString& v)
    {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(stmt_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int i, const QByteArray& v)
    {
        sqlite3_bind_blob(stmt_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    int64_t integer(int c) const { return sqlite3_column_int64(stmt_, c); }
    QString text(int c) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c)),
                                 sqlite3_column_bytes(stmt_, c));
    }
    QByteArray blob(int c) const
    {
        const void* p = sqlite3_column_blob(stmt_, c);
        return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, c));
    }

private:
    const char* sql_;
    sqlite3_stmt* stmt_ = nullptr;
    bool kept_ = false;
};

// The connection to the store of the current path. It is kept between calls only while
// the path, the file and the process stay the same.
class Store {
public:
    static Store& instance()
    {
        static Store store;
        return store;
    }

    std::mutex lock;
    StatementCache cache;

    ~Store() { close(); }

    // Closes the connection of this process; the last one out folds the journal back into the
    // store, so no journal files stay beside it. The next call opens it again.
    void close()
    {
        // A parent process's statements are left alone with its connection.
        if (db_ && ::getpid() == pid_) {
            cache.clear();
            sqlite3_close_v2(db_);
        } else {
            cache.forget();
        }
        db_ = nullptr;
    }

    // The open connection, or null when the store cannot be opened.
    sqlite3* connection()
    {
        const QString path = registryStorePath();
        struct stat st {};
        const bool exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
        if (db_ && path == path_ && exists && st.st_ino == ino_ && st.st_dev == dev_ && ::getpid() == pid_)
            return db_;
        close(); // a connection of a parent process is left alone
        // the store and its journals (which take the store's mode) are the user's alone
        sys::makePrivateFolder(QFileInfo(path).absolutePath());
        sys::makePrivateFile(path);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        if (!setUpConnection(db) ||
            !runInTransaction(db, [db] { return sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK; })) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        db_ = db;
        path_ = path;
        ino_ = st.st_ino;
        dev_ = st.st_dev;
        pid_ = ::getpid();
        return db_;
    }

    // The first users of a new store race to switch it to WAL, and SQLite answers the loser
    // "busy" at once rather than through the busy handler: the set-up is tried again while the
    // store is busy, within the busy timeout.
    static bool setUpConnection(sqlite3* db)
    {
        const QDeadlineTimer deadline(BUSY_TIMEOUT_MS);
        for (;;) {
            const int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;",
                                        nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                return true;
            const int primary = rc & 0xFF;
            if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || deadline.hasExpired())
                return false;
            ::usleep(2000);
        }
    }

    // Runs fn(connection) under the store's lock; StoreFailure when the store cannot be opened.
    template <class F> static int32_t withConnection(F fn)
    {
        auto& store = instance();
        std::lock_guard guard(store.lock);
        sqlite3* db = store.connection();
        return db ? fn(db) : int32_t(StoreFailure);
    }

    // Runs `work` inside one write transaction; the write lock is taken at the start, so
    // another process cannot change the keys between a test and a write.
    // `full` (when given) tells a failure of a full disk from any other.
    template <class F> static bool runInTransaction(sqlite3* db, F work, bool* full = nullptr)
    {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        const auto fail = [&] {
            if (full)
                *full = (sqlite3_errcode(db) & 0xFF) == SQLITE_FULL;
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        };
        if (!work())
            return fail();
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail();
        return true;
    }

private:
    sqlite3* db_ = nullptr;
    QString path_;
    ino_t ino_ = 0;
    dev_t dev_ = 0;
    pid_t pid_ = 0;
};

StatementCache& statements()
{
    return Store::instance().cache;
}

int64_t rootId(uint32_t root)
{
    if (root < ClassesRoot || root > Users)
        return 0;
    return int64_t(root - ClassesRoot) + 1;
}

QStringList pathParts(const QString& path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// The child key of `parent` named `name`, 0 when missing, -1 when the store fails.
int64_t childId(sqlite3* db, int64_t parent, const QString& name)
{
    Statement q(db, "SELECT id FROM regkey WHERE parent=? AND fold=?");
    q.bind(1, parent).bind(2, fold(name));
    const int rc = q.step();
    if (rc == SQLITE_ROW)
        return q.integer(0);
    return rc == SQLITE_DONE ? 0 : -1;
}

bool keyExists(sqlite3* db, int64_t id)
{
    Statement q(db, "SELECT 1 FROM regkey WHERE id=?");
    q.bind(1, id);
    return q.step() == SQLITE_ROW;
}

// Walks a path from a root; Ok with the key's id, or the reason it failed.
int32_t findKey(sqlite3* db, uint32_t root, const QString& path, int64_t& id)
{
    id = rootId(root);
    if (!id)
        return InvalidHandle;
    for (const QString& part : pathParts(path)) {
        id = childId(db, id, part);
        if (id < 0)
            return StoreFailure;
        if (id == 0)
            return NotFound;
    }
    return Ok;
}

} // namespace

QString registryStorePath()
{
    const QString explicitPath = qEnvironmentVariable("QUORVALE_REGISTRY");
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QLatin1String("/.config");
    return config + QLatin1String("/Wexholm/registry.sqlite");
}

QString statusText(int32_t status)
{
    switch (status) {
    case Ok:
        return QStringLiteral("The registry call succeeded");
    case NotFound:
        return QStringLiteral("The registry key or value does not exist");
    case AccessDenied:
        return QStringLiteral("The registry refused the change (a key with subkeys or a root key)");
    case InvalidHandle:
        return QStringLiteral("The registry root or key is not valid");
    case InvalidData:
        return QStringLiteral("The data is not valid for the registry value type");
    case InvalidParameter:
        return QStringLiteral("A registry key or value name is too long");
    case MoreData:
        return QStringLiteral("More registry data is available");
    case NoMoreItems:
        return QStringLiteral("No more registry entries");
    case DiskFull:
        return QStringLiteral("Disk full (%1)").arg(registryStorePath());
    case StoreFailure:
        return QStringLiteral("The registry store %1 could not be read or written").arg(registryStorePath());
    case KeyDeleted:
        return QStringLiteral("The registry key has been deleted");
    default:
        return QStringLiteral("Registry error %1").arg(status);
    }
}

QByteArray stringData(const QString& text)
{
    QByteArray out;
    out.reserve((text.size() + 1) * 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    out.append('\0');
    out.append('\0');
    return out;
}

QString stringFromData(const QByteArray& data)
{
    QString out;
    const auto n = data.size() / 2;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.append(QChar(char16_t(uint8_t(data[2 * i]) | (uint8_t(data[2 * i + 1]) << 8))));
    if (out.endsWith(QChar(0)))
        out.chop(1);
    return out;
}

int32_t RegistryKey::open(uint32_t root, const QString& path, RegistryKey& key)
{
    key.close();
    if (!rootId(root))
        return InvalidHandle;
    return Store::withConnection([&](sqlite3* db) {
        int64_t id = 0;
        const int32_t rc = findKey(db, root, path, id);
        if (rc == Ok)
            key.id_ = id;
        return rc;
    });
}

int32_t RegistryKey::create(uint32_t root, const QString& path, RegistryKey& key)
{
    key.close();
    if (!rootId(root))
        return InvalidHandle;
    const QStringList parts = pathParts(path);
    for (const QString& part : parts)
        if (part.size() > maxKeyNameLength)
            return InvalidParameter;
    return Store::withConnection([&](sqlite3* db) -> int32_t {
        int64_t id = rootId(root);
        bool full = false;
        const bool done = Store::runInTransaction(
            db,
            [&] {
                for (const QString& part : parts) {
                    int64_t child = childId(db, id, part);
                    if (child < 0)
                        return false;
                    if (child == 0) {
                        Statement ins(db, "INSERT INTO regkey(parent, name, fold) VALUES(?,?,?)");
                        ins.bind(1, id).bind(2, part).bind(3, fold(part));
                        if (ins.step() != SQLITE_DONE)
                            return false;
                        child = sqlite3_last_insert_rowid(db);
                    }
                    id = child;
                }
                return true;
            },
            &full);
        if (!done)
            return full ? DiskFull : StoreFailure;
        key.id_ = id;
        return Ok;
    });
}

int32_t RegistryKey::remove(uint32_t root, const QString& path)
{
    if (!rootId(root))
        return InvalidHandle;
    return Store::withConnection([&](sqlite3* db) -> int32_t {
        if (pathParts(path).isEmpty())
            return AccessDenied; // a root cannot be deleted
        int32_t result = Ok;
        const bool done = Store::runInTransaction(db, [&] {
            int64_t id = 0;
            result = findKey(db, root, path, id);
            if (result != Ok)
                return result != StoreFailure;
            Statement children(db, "SELECT 1 FROM regkey WHERE parent=? LIMIT 1");
            children.bind(1, id);
            const int rc = children.step();
            if (rc == SQLITE_ROW) {
                result = AccessDenied;
                return true;
            }
            if (rc != SQLITE_DONE)
                return false;
            Statement del(db, "DELETE FROM regkey WHERE id=?");
            del.bind(1, id);
            return del.step() == SQLITE_DONE;
        });
        if (!done)
            return StoreFailure;
        return result;
    });
}

int32_t RegistryKey::queryValue(const QString& name, uint32_t& type, QByteArray& data) const
{
    if (!isOpen())
        return InvalidHandle;
    return Store::withConnection([&](sqlite3* db) -> int32_t {
        Statement q(db, "SELECT type, data FROM regvalue WHERE keyid=? AND fold=?");
        q.bind(1, id_).bind(2, fold(name));
        const int rc = q.step();
        if (rc == SQLITE_ROW) {
            type = uint32_t(q.integer(0));
            data = q.blob(1);
            return Ok;
        }
        if (rc != SQLITE_DONE)
            return StoreFailure;
        return keyExists(db, id_) ? NotFound : KeyDeleted;
    });
}

int32_t RegistryKey::setValue(const QString& name, uint32_t type, const QByteArray& data)
{
    if (!isOpen())
        return InvalidHandle;
    if (name.size() > maxValueNameLength)
        return InvalidParameter;
    return Store::withConnection([&](sqlite3* db) -> int32_t {
        if (!keyExists(db, id_))
            return KeyDeleted;
        Statement up(db, "INSERT INTO regvalue(keyid, name, fold, type, data) VALUES(?,?,?,?,?) "
                         "ON CONFLICT(keyid, fold) DO UPDATE SET type=excluded.type, data=excluded.data");
        up.bind(1, id_).bind(2, name).bind(3, fold(name)).bind(4, int64_t(type)).bindBlob(5, data);
        const int rc = up.step();
        if (rc == SQLITE_CONSTRAINT)
            return KeyDeleted; // deleted by another process meanwhile
        if ((rc & 0xFF) == SQLITE_FULL)
            return DiskFull;
        return rc == SQLITE_DONE ? Ok : StoreFailure;
    });
}

int32_t RegistryKey::deleteValue(const QString& name)
{
    if (!isOpen())
        return InvalidHandle;
    return Store::withConnection([&](sqlite3* db) -> int32_t {
        Statement del(db, "DELETE FROM regvalue WHERE keyid=? AND fold=?");
        del.bind(1, id_).bind(2, fold(name));
        if (del.step() != SQLITE_DONE)
            return StoreFailure;
        if (sqlite3_changes(db) > 0)
            return Ok;
        return keyExists(db, id_) ? NotFound : KeyDeleted;
    });
}

namespace {
// The name at a position (from 0) of a key's values or subkeys, in creation order.
int32_t enumName(int64_t keyId, const char* sql, int32_t index, QString& name)
{
    if (index < 0)
        return NoMoreItems;
    return Store::withConnection([&](sqlite3* db) -> int32_t {
        Statement q(db, sql);
        q.bind(1, keyId).bind(2, int64_t(index));
        const int rc = q.step();
        if (rc == SQLITE_ROW) {
            name = q.text(0);
            return Ok;
        }
        return rc == SQLITE_DONE ? NoMoreItems : StoreFailure;
    });
}
} // namespace

int32_t RegistryKey::enumValue(int32_t index, QString& name) const
{
    if (!isOpen())
        return InvalidHandle;
    return enumName(id_, "SELECT name FROM regvalue WHERE keyid=? ORDER BY id LIMIT 1 OFFSET ?", index, name);
}

int32_t RegistryKey::enumKey(int32_t index, QString& name) const
{
    if (!isOpen())
        return InvalidHandle;
    return enumName(id_, "SELECT name FROM regkey WHERE parent=? ORDER BY id LIMIT 1 OFFSET ?", index, name);
}

int32_t RegistryKey::queryInfo(int32_t* subKeys, int32_t* values, int32_t* maxValueNameLength) const
{
    if (!isOpen())
        return InvalidHandle;
    return Store::withConnection([&](sqlite3* db) -> int32_t {
        if (!keyExists(db, id_))
            return KeyDeleted;
        Statement k(db, "SELECT count(*) FROM regkey WHERE parent=?");
        k.bind(1, id_);
        Statement v(db, "SELECT count(*), coalesce(max(length(name)), 0) FROM regvalue WHERE keyid=?");
        v.bind(1, id_);
        if (k.step() != SQLITE_ROW || v.step() != SQLITE_ROW)
            return StoreFailure;
        if (subKeys)
            *subKeys = int32_t(k.integer(0));
        if (values)
            *values = int32_t(v.integer(0));
        if (maxValueNameLength)
            *maxValueNameLength = int32_t(v.integer(1));
        return Ok;
    });
}

void closeStore()
{
    auto& store = Store::instance();
    std::lock_guard guard(store.lock);
    store.close();
}

} // namespace registry
