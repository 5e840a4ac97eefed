// A small tmpfs of its own for the tests of a full disk (the tests run as root).
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace qvtest {

// Mounts a tmpfs of `bytes` on a new temporary folder for its lifetime. Where mounting is not
// allowed, `mounted()` is false and `why()` says so: the test skips with SKIP_UNLESS_MOUNTED.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString why() const { return why_; }
    QString path() const { return dir_.path(); }
    QString path(const QString& relative) const { return dir_.filePath(relative); }
    // The bytes still free.
    qint64 available() const;
    // Writes a filler file until no more than `bytes` are free.
    void fill(qint64 bytes);

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

} // namespace qvtest

#define SKIP_UNLESS_MOUNTED(disk)                                                                                      \
    if (!(disk).mounted())                                                                                             \
    GTEST_SKIP() << "no small disk: " << (disk).why().toStdString()
