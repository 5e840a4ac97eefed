// Fresh temporary folders for a test: HOME, the XDG folders, the registry store, a data folder.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace qvtest {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME,
// XDG_DOCUMENTS_DIR and QUORVALE_REGISTRY into a new temporary folder for its lifetime.
class TempEnv {
public:
    TempEnv();
    ~TempEnv();
    TempEnv(const TempEnv&) = delete;
    TempEnv& operator=(const TempEnv&) = delete;

    QString root() const { return dir_.path(); }
    QString home() const;
    QString registryPath() const;
    // An empty data folder inside the temporary folder.
    QString dataFolder() const;
    // A path inside the temporary folder (not created).
    QString path(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QByteArray saved_[7];
};

// Base fixture: every test gets its own TempEnv.
class Test : public ::testing::Test {
protected:
    TempEnv env;
};

// The folder the test program runs from (its program folder).
QString testFolder();

// Writes a file whole, with the folders it needs; a file that cannot be written fails the test.
void writeFile(const QString& path, const QByteArray& bytes);
// The bytes of a file; "<missing>" when it cannot be read, so that a missing file never
// passes for an empty one.
QByteArray readFile(const QString& path);

// Makes a file or folder immutable, so that not even the super-user the tests run as may
// change it, for the guard's lifetime. Where the file system has no such flag the guard
// reports it (active() false) and the caller skips.
class Immutable {
public:
    explicit Immutable(const QString& path);
    ~Immutable();
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool active() const { return active_; }

private:
    QString path_;
    bool active_ = false;
};

} // namespace qvtest
