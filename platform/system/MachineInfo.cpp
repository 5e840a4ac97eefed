// Machine facts from the kernel's files and calls, and program starts.
#include "system/MachineInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>

#include <ctime>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace sys {

namespace {

// "Name:   value kB" lines of a /proc file, in bytes.
QHash<QString, int64_t> kilobyteFields(const QString& file)
{
    QHash<QString, int64_t> out;
    QFile f(file);
    // An unreadable file gives an empty table, so callers have to test for a field or accept
    // value()'s default.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    // The colon must follow the word directly and "kB" the number, so lines such as "Active(anon):
    // 5 kB" and "HugePages_Total: 0" are left out.
    static const QRegularExpression line(QStringLiteral("^(\\w+):\\s+(\\d+)\\s*kB"));
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const auto m = line.match(QString::fromLatin1(raw));
        if (m.hasMatch())
            out.insert(m.captured(1), m.captured(2).toLongLong() * 1024);
    }
    return out;
}

// The first value of a field of /proc/cpuinfo ("cpu family", "model", "stepping").
QString cpuField(const QString& cpuinfo, const char* name)
{
    // With the multiline option ^ and $ match at each line. Only spaces may stand between name and
    // colon, so "model" does not pick up the "model name" line.
    const QRegularExpression re(QStringLiteral("^%1\\s*:\\s*(.*)$").arg(QLatin1String(name)),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(cpuinfo);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

OsVersion osVersion()
{
    OsVersion v;
    v.name = QSysInfo::kernelType().isEmpty() ? QStringLiteral("Linux") : QSysInfo::kernelType();
    // Indexing the first character needs a text that is not empty, which the fallback above
    // ensures; "linux" becomes "Linux".
    v.name[0] = v.name[0].toUpper();
    v.extra = QSysInfo::prettyProductName();
    // "6.1.0-18-amd64" splits into 6, 1, 0, 18 and amd64, and the first three are used. value()
    // gives an empty text for a missing part, which toInt() reads as 0.
    const QStringList parts = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[.-]")));
    v.major = parts.value(0).toInt();
    v.minor = parts.value(1).toInt();
    v.build = parts.value(2).toInt();
    return v;
}

bool memoryStatus(MemoryStatus& s)
{
    const auto mem = kilobyteFields(QStringLiteral("/proc/meminfo"));
    // Checked before anything is written, so on false the caller's structure is unchanged.
    if (!mem.contains(QStringLiteral("MemTotal")))
        return false;
    s.totalPhysical = mem.value(QStringLiteral("MemTotal"));
    // Kernels that do not report MemAvailable are served by MemFree, which leaves out memory the
    // kernel could reclaim.
    s.availablePhysical = mem.value(QStringLiteral("MemAvailable"), mem.value(QStringLiteral("MemFree")));
    s.totalPageFile = s.totalPhysical + mem.value(QStringLiteral("SwapTotal"));
    s.availablePageFile = s.availablePhysical + mem.value(QStringLiteral("SwapFree"));
    // The percentage available is rounded down before it is subtracted: 4000 of 16000 available is
    // 25, a load of 75. The test keeps a total of zero out of the division.
    s.memoryLoad = s.totalPhysical > 0 ? int(100 - (s.availablePhysical * 100) / s.totalPhysical) : 0;
    rlimit limit{};
    const int64_t addressSpace = int64_t(1) << (sizeof(void*) == 8 ? 47 : 31);
    // Without a limit on address space the total is 2^47 bytes for a 64-bit process and 2^31 for a
    // 32-bit one; a set limit can only lower it.
    s.totalVirtual = (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
                         ? std::min<int64_t>(int64_t(limit.rlim_cur), addressSpace)
                         : addressSpace;
    const int64_t used = kilobyteFields(QStringLiteral("/proc/self/status")).value(QStringLiteral("VmSize"));
    // If VmSize cannot be read, used is 0 and the whole space counts as available; the lower bound
    // keeps the result from going negative.
    s.availableVirtual = std::max<int64_t>(0, s.totalVirtual - used);
    return true;
}

ProcessorInfo processorInfo()
{
    ProcessorInfo p;
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64")) {
        p.architecture = 9;
        p.type = 8664;
    } else if (arch == QLatin1String("i386")) {
        p.architecture = 0;
        // "arm64" has to be tested before the "arm" prefix further down, or it would be taken for
        // 32-bit ARM.
        p.type = 586;
    } else if (arch == QLatin1String("arm64")) {
        p.architecture = 12;
    } else if (arch.startsWith(QLatin1String("arm"))) {
        p.architecture = 5;
    } else {
        p.architecture = 0xFFFF; // unknown to the platform's list
    }
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString info = QString::fromLatin1(f.readAll());
        p.level = cpuField(info, "cpu family").toInt();
        // The stepping fills the low byte: model 158 with stepping 10 gives 158 * 256 + 10 =
        // 40458. A field absent from cpuinfo counts as 0.
        p.revision = cpuField(info, "model").toInt() * 256 + cpuField(info, "stepping").toInt();
    }
    p.count = std::max(1, QThread::idealThreadCount());
    p.pageSize = int(::sysconf(_SC_PAGESIZE));
    return p;
}

void holdLocalTimeZone()
{
    // named as the system names it, the zone is read once
    const char* const zoneFile = "/etc/localtime";
    // Changing the environment is not safe while other threads read it, so this belongs before any
    // thread starts. Programs started by startProgram() inherit the value through environ.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QLatin1String(zoneFile)))
        qputenv("TZ", QByteArray(":") + zoneFile);
    tzset();
}

TimeZoneInfo timeZoneInfo()
{
    TimeZoneInfo t;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    t.standardName = zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName);
    t.daylightName =
        zone.hasDaylightTime() ? zone.displayName(QTimeZone::DaylightTime, QTimeZone::LongName) : t.standardName;
    // Qt gives seconds east of UTC, while the bias is minutes to add to local time, hence the
    // sign: +3600 becomes -60 and -18000 becomes 300.
    t.bias = -zone.standardTimeOffset(now) / 60;
    if (zone.hasDaylightTime()) {
        // The daylight addition of the coming or the current summer.
        int extra = zone.daylightTimeOffset(now);
        // In winter the offset now is 0, so later months are tried until one has an addition. 3600
        // seconds then give a daylight bias of -60; if no month has one, it stays 0.
        for (int month = 1; extra == 0 && month <= 12; ++month)
            extra = zone.daylightTimeOffset(now.addMonths(month));
        t.daylightBias = -extra / 60;
    }
    return t;
}

bool isUserAdmin()
{
    if (::geteuid() == 0)
        return true;
    // A size of 0 asks only for the number of groups, which sizes the buffer for the second call.
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    // If this call fails, got is -1 and the loop does not run, so the answer is false.
    const int got = ::getgroups(n, groups.data());
    for (int i = 0; i < got; ++i) {
        // getgrgid() returns storage that its next call may overwrite, so the entry is used only
        // within this round. A group id without an entry gives null and is skipped.
        const group* g = ::getgrgid(groups[size_t(i)]);
        if (!g || !g->gr_name)
            continue;
        const QByteArray name(g->gr_name);
        if (name == "sudo" || name == "wheel" || name == "admin")
            return true;
    }
    return false;
}

bool isNetworkPath(const QString& path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    // A file not yet made has no file system to ask about, so the search climbs to the nearest
    // folder that exists. The root is its own parent, and the comparison ends the loop there.
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const QString up = QFileInfo(p).absolutePath();
        if (up == p)
            break;
        p = up;
    }
    struct statfs fs {};
    if (p.isEmpty() || ::statfs(QFile::encodeName(p).constData(), &fs) != 0)
        return false;
    // The type of f_type differs between architectures; the cast keeps the low 32 bits, so values
    // with the top bit set, such as 0xFF534D42, match even when sign-extended.
    switch (static_cast<uint32_t>(fs.f_type)) {
    case 0x6969u:     // NFS
    case 0x517Bu:     // SMB
    case 0xFF534D42u: // CIFS
    case 0xFE534D42u: // SMB2
    case 0x564Cu:     // NCP
    case 0x5346414Fu: // AFS
    case 0x73757245u: // Coda
    case 0x01021997u: // 9P
    case 0x00C36400u: // Ceph
        return true;
    default:
        return false;
    }
}

int32_t fileAttributes(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return -1;
    // The bits add up: a file named ".profile" that its owner may not write gives 32 + 1 + 2 = 35.
    int32_t bits = info.isDir() ? 16 : 32;
    if (!info.permission(QFileDevice::WriteOwner)) // the mode, whoever reads it
        bits |= 1;
    if (info.fileName().startsWith(QLatin1Char('.')))
        bits |= 2;
    return bits;
}

QString systemFolder()
{
    return QStringLiteral("/usr/lib");
}

namespace {

// Waits for a started program's end while the event loop runs, so that it never lingers as a
// defunct child of ours; one that outlives the event loop is left to the system.
void reapWhenItEnds(pid_t pid)
{
    // The notifier becomes a child of the application object and must be created in that object's
    // thread, so no watch is set up elsewhere.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    // The system call itself: the C library's header of it declares no C linkage.
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return;
    // A process descriptor becomes readable when its process ends, which lets the event loop
    // report the end without a SIGCHLD handler.
    auto* ended = new QSocketNotifier(fd, QSocketNotifier::Read, app);
    QObject::connect(ended, &QSocketNotifier::activated, ended, [ended, pid, fd] {
        ::waitpid(pid, nullptr, WNOHANG);
        // The notifier is switched off before its descriptor is closed, since the number may be
        // reused at once. It is deleted later because its own signal is still being delivered.
        ended->setEnabled(false);
        ::close(fd);
        ended->deleteLater();
    });
}

} // namespace

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    if (program.isEmpty())
        return false;
    // texts owns the bytes that argv points into, so it is filled completely first and must stay
    // unchanged until the spawn call returns. The program itself is argument 0.
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& a : arguments)
        texts.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& t : texts)
        argv.push_back(t.data());
    // The spawn call finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(workingFolder);
    // The change of folder happens in the child alone; with no folder given it starts in ours.
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    // A session of its own, with no signal of ours blocked or ignored: it lives on after we end.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // The setters above only store their values; these flags make the spawn apply them.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // The error number is the return value itself, and 0 means started. A program name without a
    // slash is looked up in PATH.
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;
    reapWhenItEnds(pid);
    return true;
}

} // namespace sys
