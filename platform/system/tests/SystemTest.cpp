// System facts that can be known here, and the single-instance socket across processes.
#include "system/DocumentLauncher.h"
#include "system/FaultLog.h"
#include "system/LocaleInfo.h"
#include "system/MachineInfo.h"
#include "system/PathCompaction.h"
#include "system/ShellFolders.h"
#include "system/SingleInstance.h"
#include "system/SystemInfo.h"

#include "LocaleScope.h"
#include "MessageBoxes.h"
#include "OpenedUrls.h"
#include "TestEnv.h"
#include "com/Factory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// The two tests that act as further copies use plain TEST instead: their store comes from
// variables set by the process that starts them.
class System : public qvtest::Test {};

TEST_F(System, UserNameIsTheAccountsName)
{
    QProcess id;
    // "id -un" prints the name of the effective user, the same id that userName() looks up.
    id.start("id", {"-un"});
    ASSERT_TRUE(id.waitForFinished());
    EXPECT_EQ(sys::userName(), QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed());
    EXPECT_FALSE(sys::computerName().isEmpty());
}

TEST_F(System, ExpandsSetVariablesOnly)
{
    // In "%QV_UNSET%QV_A%" the unset name uses up the second percent sign, so what is left,
    // "QV_A%", has no pair and stays as text although QV_A is set. A lone "%" and an empty "%%"
    // stay too.
    qputenv("QV_A", "x");
    qunsetenv("QV_UNSET");
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"%QV_A%", "x"},       {"a%QV_A%b%QV_A%", "axbx"},   {"50%", "50%"},
                 {"%%", "%%"},          {"%QV_UNSET%", "%QV_UNSET%"}, {"%QV_UNSET%QV_A%", "%QV_UNSET%QV_A%"},
                 {"%QV_A%%QV_A%", "xx"}};
    for (const auto& c : cases)
        EXPECT_EQ(sys::expandEnvironmentStrings(c.in), c.out) << c.in;
}

TEST_F(System, FirstDayOfWeekAndTextsFollowTheLocale)
{
    // The two numberings differ: Qt counts Monday as 1 to Sunday as 7, the text counts Monday as
    // 0. Sunday is therefore 7 and "6", Saturday 6 and "5".
    struct Case {
        const char* locale;
        int firstDay;
        const char* firstDayText;
    } cases[] = {{"de_DE", Qt::Monday, "0"}, {"en_US", Qt::Sunday, "6"}, {"ar_EG", Qt::Saturday, "5"}};
    qvtest::LocaleScope keepLocale;
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(c.locale));
        EXPECT_EQ(sys::firstDayOfWeek(), c.firstDay) << c.locale;
        EXPECT_EQ(sys::localeInfo(sys::FirstDayOfWeek), c.firstDayText) << c.locale;
    }
    QLocale::setDefault(QLocale("de_DE"));
    EXPECT_EQ(sys::localeInfo(sys::LanguageName), "German (Germany)");
    EXPECT_EQ(sys::localeInfo(sys::DecimalSeparator), ",");
    // Month and day numbers run on from the first: plus 2 is March, and plus 6 from Monday is
    // Sunday.
    EXPECT_EQ(sys::localeInfo(sys::MonthName1 + 2), QString::fromUtf8("März"));
    EXPECT_EQ(sys::localeInfo(sys::DayName1), "Montag");
    EXPECT_EQ(sys::localeInfo(sys::DayName1 + 6), "Sonntag");
    EXPECT_EQ(sys::localeInfo(sys::ShortDatePattern), QLocale().dateFormat(QLocale::ShortFormat));
    // A number without a meaning here gives empty text.
    EXPECT_EQ(sys::localeInfo(0x7777), "");
}

TEST_F(System, DocumentsFolderIsTheUsersAndMissingFoldersAreEmpty)
{
    QString path;
    EXPECT_EQ(sys::shellFolderPath(sys::FolderPersonal, path), sys::FolderFound);
    EXPECT_EQ(path, env.home() + "/Documents");

    // The trailing slash is deliberate: the result must come back without it.
    const QString elsewhere = env.path("docs/");
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(elsewhere));
    // The path still holds the folder found before, so the empty text expected next shows that a
    // failed query clears it.
    EXPECT_EQ(sys::shellFolderPath(sys::FolderPersonal, path), sys::FolderMissing);
    EXPECT_EQ(path, "");
    // The flag is masked off before the lookup: 0x8005 & ~0xFF00 is 0x05, the same folder as
    // without it.
    EXPECT_EQ(sys::shellFolderPath(sys::FolderPersonal | sys::FolderFlagCreate, path), sys::FolderFound);
    EXPECT_EQ(path, env.path("docs")); // no trailing separator
    EXPECT_TRUE(QDir(path).exists());

    EXPECT_EQ(sys::shellFolderPath(sys::FolderAppData, path), sys::FolderFound);
    EXPECT_EQ(path, env.home() + "/.config");
    EXPECT_EQ(sys::shellFolderPath(0x0A /* recycle bin */, path), sys::FolderUnknown);
    EXPECT_EQ(path, "");
}

TEST_F(System, LongPathIsCompactedToTheWidthKeepingTheFileName)
{
    QFont font("Liberation Sans");
    // A size in pixels keeps the text widths independent of the screen's resolution.
    font.setPixelSize(12);
    const QFontMetrics fm(font);
    const QString path = "/home/somebody/Documents/Projects/Quorvale/data/archive/QUORVALE.DAT";
    // A path exactly as wide as the room is left whole.
    EXPECT_EQ(sys::compactPath(path, fm, fm.horizontalAdvance(path)), path);

    for (int width : {250, 200, 150, 120}) {
        const QString c = sys::compactPath(path, fm, width);
        EXPECT_LE(fm.horizontalAdvance(c), width) << width;
        // The file name stays complete at these widths; the folders before it give way.
        EXPECT_TRUE(c.endsWith(".../QUORVALE.DAT")) << c.toStdString();
        EXPECT_TRUE(path.startsWith(c.left(c.indexOf("...")))) << c.toStdString();
        // The longest start that fits: one more character would not.
        const qsizetype kept = c.indexOf("...");
        EXPECT_GT(fm.horizontalAdvance(path.left(kept + 1) + ".../QUORVALE.DAT"), width);
    }
    // Too narrow even for the name: the name is cut as well.
    const QString tiny = sys::compactPath(path, fm, fm.horizontalAdvance(".../QUOR..."));
    // The room was measured from this very text, so the cut after four letters does not depend on
    // the font's exact widths.
    EXPECT_EQ(tiny, ".../QUOR...");
}

TEST_F(System, FaultLogFolderIsTheWritableProgramFolder)
{
    EXPECT_EQ(sys::faultLogFolder(), com::programFolder());
    // The global function of the same name must agree with the one in sys.
    EXPECT_EQ(faultLogFolder(), com::programFolder());
}

TEST_F(System, OpensExistingDocumentsAndAddressesOnly)
{
    // Collects what is handed over for these two schemes, so that the test can compare the
    // addresses in order.
    qvtest::OpenedUrls opened({"file", "https"});
    QFile f(env.path("report.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A "%NAME%" is part of the name, never an environment reference.
    qputenv("QV_REPORTS", QFile::encodeName(env.root()));
    QFile named(env.path("report-%QV_REPORTS%.txt"));
    ASSERT_TRUE(named.open(QIODevice::WriteOnly));
    named.close();

    // With the variable replaced this would name the existing report.txt, so a refusal shows that
    // the text is taken literally.
    EXPECT_FALSE(sys::openDocument("%QV_REPORTS%/report.txt"));
    // A relative name is looked up in the folder given second.
    EXPECT_TRUE(sys::openDocument("report.txt", env.root()));
    EXPECT_TRUE(sys::openDocument(env.path("report-%QV_REPORTS%.txt")));
    EXPECT_FALSE(sys::openDocument(env.path("missing.txt")));
    EXPECT_FALSE(sys::openDocument(""));
    EXPECT_TRUE(sys::openDocument("https://www.wexholm.example/quorvale?age=3"));
    // The refused calls must leave nothing behind: three successes, three addresses.
    ASSERT_EQ(opened.urls.size(), 3);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(env.path("report.txt")));
    EXPECT_EQ(opened.urls[1], QUrl::fromLocalFile(env.path("report-%QV_REPORTS%.txt")));
    EXPECT_EQ(opened.urls[2].host(), "www.wexholm.example");
}

TEST_F(System, MachineFactsForTheFaultReport)
{
    const sys::OsVersion os = sys::osVersion();
    EXPECT_EQ(os.name, "Linux");
    EXPECT_GT(os.major, 0);

    sys::MemoryStatus m;
    ASSERT_TRUE(sys::memoryStatus(m));
    EXPECT_GT(m.totalPhysical, 0);
    EXPECT_LE(m.availablePhysical, m.totalPhysical);
    // The page file total includes the physical memory, so without swap the two may be equal.
    EXPECT_GE(m.totalPageFile, m.totalPhysical);
    EXPECT_GE(m.memoryLoad, 0);
    EXPECT_LE(m.memoryLoad, 100);
    EXPECT_GT(m.availableVirtual, 0);
    // Strictly less, since the running process already occupies part of its address space.
    EXPECT_LT(m.availableVirtual, m.totalVirtual);

    const sys::ProcessorInfo p = sys::processorInfo();
    EXPECT_GE(p.count, 1);
    EXPECT_GT(p.pageSize, 0);
    // The question must have an answer for a path that does not exist yet.
    EXPECT_FALSE(sys::isNetworkPath(env.path("not/there/yet")));
}

TEST_F(System, TimeZoneBiasesInMinutesWestOfUtc)
{
    const QByteArray saved = qgetenv("TZ");
    // The bias is what is added to local standard time to reach UTC: Berlin at UTC+1 has -60,
    // Kolkata at UTC+5:30 has -330. The daylight bias comes on top in summer: New York then has
    // 300 - 60 = 240.
    struct Case {
        const char* zone;
        int bias;
        int daylightBias;
    } cases[] = {{"Europe/Berlin", -60, -60}, {"America/New_York", 300, -60}, {"Asia/Kolkata", -330, 0}, {"UTC", 0, 0}};
    for (const auto& c : cases) {
        qputenv("TZ", c.zone);
        const sys::TimeZoneInfo t = sys::timeZoneInfo();
        EXPECT_EQ(t.bias, c.bias) << c.zone;
        EXPECT_EQ(t.daylightBias, c.daylightBias) << c.zone;
        EXPECT_EQ(t.standardBias, 0);
        EXPECT_FALSE(t.standardName.isEmpty());
    }
    // An unset TZ means the system's zone and an empty one means UTC, so the two are put back
    // differently.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
}

TEST_F(System, StartedProgramsTakeTheirArgumentsAsText)
{
    // If the name went through a shell, the part after the semicolon would run as a command and
    // make "injected".
    const QString odd = env.path("report; touch injected");
    ASSERT_TRUE(sys::startProgram("touch", {odd}, env.root()));
    // startProgram() returns without waiting for the program to end, so the file may appear a
    // moment later.
    EXPECT_TRUE(qvtest::waitUntil([&] { return QFile::exists(odd); }));
    EXPECT_FALSE(QFile::exists(env.path("injected")));
    EXPECT_FALSE(sys::startProgram(""));
}

// A started program runs as a child of ours in a session of its own, and its end is collected at
// once: it stays no defunct child while we run on.
TEST_F(System, AStartedProgramIsCollectedOnceItEnds)
{
    const QString pidFile = env.path("pid");
    // The id is written under another name and renamed, so that once "pid" exists it is complete.
    // The loop keeps the shell alive for the look into /proc until "go" appears.
    ASSERT_TRUE(sys::startProgram(
        "sh", {"-c", "echo $$ > pid.part && mv pid.part pid && while [ ! -e go ]; do sleep 0.02; done"}, env.root()));
    ASSERT_TRUE(qvtest::waitUntil([&] { return QFile::exists(pidFile); }));
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pid = f.readAll().trimmed();
    QFile stat("/proc/" + pid + "/stat");
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    // The name stands in parentheses and may itself hold spaces or ")", so the split starts after
    // the last ")". From "123 (sh) S 77 123 123" it gives S, 77, 123, 123: the parent is field 1,
    // the session field 3.
    const QByteArray line = stat.readAll();
    // After the name: state, parent, process group, session.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    ASSERT_GE(fields.size(), 4);
    EXPECT_EQ(fields[1].toLongLong(), ::getpid());
    // A process whose session number is its own id leads that session.
    EXPECT_EQ(fields[3], pid);
    QFile go(env.path("go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    // An ended child keeps its /proc entry until its parent collects it, so the entry's
    // disappearance proves the collection.
    EXPECT_TRUE(qvtest::waitUntil([&] { return !QFile::exists("/proc/" + pid); }));
}

// The second copy of the test below: asks the running copy to show itself.
TEST(SingleInstanceSecondCopy, ActivatesTheRunningCopy)
{
    const QString store = qEnvironmentVariable("QV_FIRST_COPY_STORE");
    // An ordinary run of all tests comes past here as well and has no first copy to talk to.
    if (store.isEmpty())
        GTEST_SKIP() << "only as the second copy";
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(store));
    sys::SingleInstance second;
    ASSERT_TRUE(second.isRunning());
    // listen() fails at the lock, before it would remove the socket, so the first copy can still
    // be reached on the next line.
    EXPECT_FALSE(second.listen());
    ASSERT_TRUE(second.activateRunning());
}

// One of the copies started at once, in the test below: the one that runs answers the others
// and ends once each has handed over; the others hand over and end.
TEST(SingleInstanceCopy, RunsOrHandsOver)
{
    // Gives 0 when the variable is missing, which skips the test in an ordinary run.
    const int copies = qEnvironmentVariableIntValue("QV_COPIES_AT_ONCE");
    if (!copies)
        GTEST_SKIP() << "only as a copy of SimultaneousStartsRunExactlyOneCopy";
    qputenv("QUORVALE_REGISTRY", qgetenv("QV_COPIES_STORE"));
    sys::SingleInstance instance;
    // The lock decides who runs. A loser may ask before the winner listens; activateRunning() then
    // tries again while the lock stays held, for about ten seconds.
    if (instance.listen()) {
        int asked = 0;
        QObject::connect(&instance, &sys::SingleInstance::activationRequested, [&] { ++asked; });
        // The winner must stay until all the others have asked, or a late one would find nobody,
        // or take the lock itself. After ten seconds it gives up and prints the smaller count,
        // which the starting test then rejects.
        qvtest::waitUntil([&] { return asked == copies - 1; }, 10000);
        std::printf("running, asked %d\n", asked);
    } else {
        std::printf("handed over %s\n", instance.activateRunning() ? "and answered" : "unanswered");
    }
}

// Copies started at the same moment, many times: each time exactly one runs, and every other
// one hands over to it.
TEST_F(System, SimultaneousStartsRunExactlyOneCopy)
{
    constexpr int rounds = 50, copies = 4;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QV_COPIES_AT_ONCE", QString::number(copies));
    e.insert("QV_COPIES_STORE", env.registryPath());
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> started;
        for (int i = 0; i < copies; ++i) {
            started.push_back(std::make_unique<QProcess>());
            started.back()->setProcessEnvironment(e);
            // The test program starts itself, with a filter that leaves just the copy's part.
            started.back()->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceCopy.*"});
        }
        // The copies' output also holds the test framework's own lines; the two known beginnings
        // pick out the reports.
        QStringList said;
        for (auto& p : started) {
            ASSERT_TRUE(p->waitForFinished(20000));
            for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                if (line.startsWith("running") || line.startsWith("handed over"))
                    said << QString::fromLatin1(line);
        }
        // The order in which copies win or finish is open. Sorted, "handed over" comes before
        // "running", so four copies give three times "handed over and answered" and then "running,
        // asked 3".
        said.sort();
        QStringList expected{QString("running, asked %1").arg(copies - 1)};
        for (int i = 1; i < copies; ++i)
            expected.prepend("handed over and answered");
        ASSERT_EQ(said.join(" | ").toStdString(), expected.join(" | ").toStdString()) << "round " << round;
    }
}

TEST_F(System, SecondCopyActivatesTheFirstOfTheSameStoreOnly)
{
    sys::SingleInstance first;
    EXPECT_FALSE(first.isRunning());
    ASSERT_TRUE(first.listen());
    int activations = 0;
    QObject::connect(&first, &sys::SingleInstance::activationRequested, [&] { ++activations; });
    // Works within one process because the lock belongs to the open file: the temporary object
    // opens the lock file anew and meets the lock held by the first.
    EXPECT_TRUE(sys::SingleInstance().isRunning());

    // The same store, named as the first names it and through a linked folder.
    const QFileInfo store(env.registryPath());
    // Both ways lead to one lock file, and socketName() resolves the folder's links before
    // hashing, so the socket name is the same too.
    ASSERT_TRUE(QFile::link(store.absolutePath(), env.path("linked")));
    int expected = 0;
    for (const QString& named : {store.absoluteFilePath(), env.path("linked/") + store.fileName()}) {
        SCOPED_TRACE(named.toStdString());
        QProcess second;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QV_FIRST_COPY_STORE", named);
        second.setProcessEnvironment(e);
        second.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceSecondCopy.*"});
        ASSERT_TRUE(second.waitForStarted());
        // Not waitForFinished(): the first copy lives in this process and must go on handling
        // events to answer, or the second would wait in vain.
        ASSERT_TRUE(qvtest::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
        ++expected;
        // An exact count, so one start must bring one activation and not several.
        EXPECT_TRUE(qvtest::waitUntil([&] { return activations == expected; }));
    }

    // A copy with another store is alone.
    const QByteArray mine = qgetenv("QUORVALE_REGISTRY");
    // The lock path is worked out anew from the current store at each call, so the variable alone
    // moves the next object to another lock file while the first keeps its own.
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(env.path("other.sqlite")));
    EXPECT_FALSE(sys::SingleInstance().isRunning());
    qputenv("QUORVALE_REGISTRY", mine);
}

} // namespace

TEST_F(System, TimeSinceStartIsTheKernelsUptimeInMilliseconds)
{
    QFile f("/proc/uptime");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first field is the seconds since the start, suspended time included; the second is idle
    // time.
    const double uptime = QString::fromLatin1(f.readAll()).section(' ', 0, 0).toDouble();
    const int64_t ms = sys::millisecondsSinceStart();
    // Two seconds allow for the moment between the two readings.
    EXPECT_NEAR(double(ms) / 1000.0, uptime, 2.0);
}
