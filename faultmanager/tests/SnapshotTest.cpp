// The five snapshot sections: their lines from fixed facts, and the facts of this machine.
#include "mInfo.h"

#include "LocaleScope.h"
#include "TestEnv.h"
#include "registry/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using namespace qvFaultMgr;

namespace {

// Adds nothing to the shared base; it gives the tests below their name and the base's environment.
class Snapshot : public qvtest::Test {};

TEST_F(Snapshot, ProductSectionMarksAndDataFile)
{
    // The three marks are exists, written and deleted, in that order. The first gives Y or N, the
    // other two the letters W and D in the brackets, so {false, true, false} reads "N (W)" and
    // {true, false, false} reads "Y ()". Without a data file the section stops after the HKCU
    // part, with no comma left over.
    const struct {
        RegistryMarks hklm, hkcu;
        std::optional<QuorvaleFacts::DataFile> dat;
        const char* text;
    } cases[] = {
        {{true, true, true},
         {true, true, true},
         QuorvaleFacts::DataFile{32, false},
         "    HKLM=Y (WD), HKCU=Y (WD), DAT=Y (32), Ntwrk=N"},
        {{true, false, false}, {false, true, false}, std::nullopt, "    HKLM=Y (), HKCU=N (W)"},
        {{false, true, true},
         {true, true, true},
         QuorvaleFacts::DataFile{33, true},
         "    HKLM=N (WD), HKCU=Y (WD), DAT=Y (33), Ntwrk=Y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quorvaleSection({c.hklm, c.hkcu, c.dat}), QString::fromLatin1(c.text));
}

TEST_F(Snapshot, TheRegistryWriteTestLeavesNothingBehind)
{
    using registry::RegistryKey;
    RegistryKey key;
    // No product key: the test is made above it, and the key is not made.
    const RegistryMarks missing = registryMarks(registry::LocalMachine);
    // A missing product key is reported as not existing, yet the write and delete marks can still
    // be true, since the test value is made one level up.
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.written);
    EXPECT_TRUE(missing.deleted);
    // Both places are checked: neither the product key nor a TEST key at the top may remain after
    // the probe.
    EXPECT_NE(RegistryKey::open(registry::LocalMachine, PRODUCT_KEY, key), registry::Ok);
    EXPECT_NE(RegistryKey::open(registry::LocalMachine, "TEST", key), registry::Ok);

    // A key named TEST of the user's own stays as it was.
    ASSERT_EQ(RegistryKey::create(registry::CurrentUser, PRODUCT_KEY + "\\TEST", key), registry::Ok);
    ASSERT_EQ(key.setValue("kept", registry::StringType, registry::stringData("yes")), registry::Ok);
    // Closed before the probe runs, so that it works on the user's key without this test still
    // holding it open.
    key.close();
    const RegistryMarks present = registryMarks(registry::CurrentUser);
    // The probe must manage its write and delete even though a key named TEST is already there,
    // and the lines below check that this key and its value survived.
    EXPECT_TRUE(present.exists && present.written && present.deleted);
    ASSERT_EQ(RegistryKey::open(registry::CurrentUser, PRODUCT_KEY + "\\TEST", key), registry::Ok);
    uint32_t type = 0;
    QByteArray data;
    EXPECT_EQ(key.queryValue("kept", type, data), registry::Ok);
    RegistryKey product;
    ASSERT_EQ(RegistryKey::open(registry::CurrentUser, PRODUCT_KEY, product), registry::Ok);
    // Starts at a count that cannot occur, so a query that fails to fill it in cannot pass the
    // check. The 1 is the user's own TEST key; a second key would be a leftover of the probe.
    int32_t subKeys = -1;
    product.queryInfo(&subKeys, nullptr, nullptr);
    EXPECT_EQ(subKeys, 1);
}

TEST_F(Snapshot, TheDataFileOfTheLogsFolder)
{
    // The folder exists but has no data file yet, so the same folder serves for both the absent
    // and the present case.
    const QString folder = env.dataFolder();
    // No file, no folder: the section ends after the registry marks.
    EXPECT_FALSE(quorvaleFacts(folder).dataFile);
    EXPECT_FALSE(quorvaleFacts(QString()).dataFile);
    const QString dat = QDir(folder).filePath("QUORVALE.DAT");
    qvtest::writeFile(dat, "x");
    auto f = quorvaleFacts(folder);
    ASSERT_TRUE(f.dataFile);
    EXPECT_EQ(f.dataFile->attributes, 32);
    EXPECT_FALSE(f.dataFile->network);
    // Taking away the write permission adds 1 to the attributes: 32 becomes 33. The full text
    // below must show the changed figure.
    QFile::setPermissions(dat, QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_EQ(quorvaleFacts(folder).dataFile->attributes, 33);
    EXPECT_TRUE(GetQuorvaleInfo(folder).endsWith(", DAT=Y (33), Ntwrk=N"));
}

TEST_F(Snapshot, OperatingSystemSectionLines)
{
    // Fixed figures stand in for the machine, so the whole section can be compared letter by
    // letter.
    sys::MemoryStatus m;
    m.memoryLoad = 41;
    m.totalVirtual = 140737488355328; // far above 2 GB: the whole figure
    m.availableVirtual = 140737000000000;
    m.totalPhysical = 8589934592;
    m.availablePhysical = 5000000000;
    m.totalPageFile = 10737418240;
    m.availablePageFile = 7000000000;
    OsFacts f;
    f.version = "Linux 6.1.0 Debian GNU/Linux 12 (bookworm)";
    // The revision is given in hexadecimal but printed in decimal: 0x5502 is 21762.
    f.processor = ProcessorFacts{false, 9, 6, 0x5502, 8664};
    f.admin = true;
    f.temp = FolderFacts{true, 16};
    f.tmp = FolderFacts{true, 16};
    f.system = FolderFacts{true, 16};
    f.memory = m;
    // With memory facts the section ends in a line break, which the short form further down does
    // not have.
    EXPECT_EQ(osSection(f), "    Linux 6.1.0 Debian GNU/Linux 12 (bookworm)\r\n"
                            "    Slow Machine=False\r\n"
                            "    Processor Architecture=9\r\n"
                            "    Processor Level=6\r\n"
                            "    Processor Revision=21762\r\n"
                            "    Processor Type=8664\r\n"
                            "    Admin=Y, TEMP=Y (16), TMP=Y (16), SYS=Y (16)\r\n"
                            "    Memory Load=41\r\n"
                            "    Total Virtual=140737488355328\r\n"
                            "    Available Virtual=140737000000000\r\n"
                            "    Total Physical=8589934592\r\n"
                            "    Available Physical=5000000000\r\n"
                            "    Total Page=10737418240\r\n"
                            "    Available Page=7000000000\r\n");

    // No TEMP: its part goes, the separator stays; no memory: no lines and no breaks.
    f.temp.reset();
    f.memory.reset();
    f.admin = false;
    // Two commas in a row are expected: the empty TEMP part keeps its separator. The text also
    // ends directly after the SYS part, because the line breaks belong to the memory lines.
    EXPECT_TRUE(osSection(f).endsWith("Processor Type=8664\r\n    Admin=N, , TMP=Y (16), SYS=Y (16)"));
}

// TEMP as this machine has it: a folder, a file named in its place, nothing there.
TEST_F(Snapshot, TheTempPartSaysWhatTheVariableNames)
{
    qvtest::writeFile(env.path("temp.txt"), "x");
    qvtest::writeFile(env.path("locked.txt"), "x");
    // Without write permission the file's attributes read 33 and not 32, the same step as for the
    // data file.
    QFile::setPermissions(env.path("locked.txt"), QFile::ReadOwner);
    // Each expected part runs from the separator before TEMP to the start of TMP, so nothing extra
    // can slip in between. A folder reads Y, a file reads N but still shows its attributes, and a
    // path to nothing leaves the part empty.
    const struct {
        QString temp, part;
    } cases[] = {
        {env.root(), ", TEMP=Y (16), TMP="},
        {env.path("temp.txt"), ", TEMP=N (32), TMP="},
        {env.path("locked.txt"), ", TEMP=N (33), TMP="},
        {env.path("missing"), ", , TMP="},
    };
    // A variable that was not set gives a null array, which differs from one set to nothing. The
    // last line uses this to remove the variable or put its value back.
    const QByteArray kept = qgetenv("TEMP");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.temp.toStdString());
        qputenv("TEMP", c.temp.toUtf8());
        // A non-fatal check, so the loop always reaches the line that restores TEMP for the tests
        // that follow in this process.
        EXPECT_TRUE(GetOSInfo().contains(c.part)) << GetOSInfo().toStdString();
    }
    kept.isNull() ? qunsetenv("TEMP") : qputenv("TEMP", kept);
}

TEST_F(Snapshot, CodePageSectionLines)
{
    CodePageFacts f;
    f.ansiCodePage = "65001";
    f.oemCodePage = "65001";
    // The layout name is printed without its leading zeros, so 00000409 becomes 409.
    f.keyboardLayout = "00000409";
    f.language = "English";
    f.country = "United States";
    f.countryCode = "1";
    f.calendarType = 1;
    f.shortDateOrder = 0;
    f.longDateOrder = 2;
    f.timeFormat = 0;
    EXPECT_EQ(codePageSection(f), "    ANSI code page: 65001\r\n"
                                  "    OEM code page: 65001\r\n"
                                  "    Keyboard layout: 409\r\n"
                                  "    Language: English\r\n"
                                  "    Country: United States\r\n"
                                  "    IBM Country Code: 1\r\n"
                                  "    Country Calendar Type: Gregorian (localized)\r\n"
                                  "    Short Date Format: 0: M-D-Y\r\n"
                                  "    Long Date Format: 2: Y-M-D\r\n"
                                  "    Country Time Format Specifier: AM /PM 12-hour format");

    // A layout name with a letter has no line; unknown values read UNKNOWN.
    f.keyboardLayout = "0000040C";
    // One above 12, the highest calendar type the table below expects a name for.
    f.calendarType = 13;
    f.shortDateOrder = 1;
    f.longDateOrder = 7;
    f.timeFormat = 1;
    const QString text = codePageSection(f);
    // The full section has ten lines and so nine breaks, as the last line has none. Leaving out
    // the keyboard line takes its break with it, which makes eight.
    EXPECT_EQ(text.count("\r\n"), 8);
    EXPECT_FALSE(text.contains("Keyboard"));
    EXPECT_TRUE(text.contains("    Country Calendar Type: UNKNOWN\r\n"));
    // An unknown date order still prints its number before the word UNKNOWN, whereas an unknown
    // calendar type or time format prints the word alone.
    EXPECT_TRUE(text.contains("    Short Date Format: 1: D-M-Y\r\n    Long Date Format: 7: UNKNOWN\r\n"));
    EXPECT_TRUE(text.endsWith("    Country Time Format Specifier: 24-hour format"));
    f.timeFormat = 5;
    EXPECT_TRUE(codePageSection(f).endsWith("Specifier: UNKNOWN"));

    // Samples from the list of names, with 0 as a value below the known ones.
    const struct {
        int type;
        const char* name;
    } calendars[] = {{2, "Gregorian (English string always)"},
                     {6, "Hijri (Arabic lunar)"},
                     {12, "Gregorian Transliterated French calendar"},
                     {0, "UNKNOWN"}};
    for (const auto& c : calendars) {
        f.calendarType = c.type;
        EXPECT_TRUE(codePageSection(f).contains(QStringLiteral("Country Calendar Type: %1\r\n").arg(c.name))) << c.type;
    }
}

TEST_F(Snapshot, TheLocalesFactsOnTheirLines)
{
    // The section follows Qt's default locale, so changing that default is enough to change the
    // facts, and the text has to be fetched again after each change.
    qvtest::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    QString text = GetCodePageInfo();
    EXPECT_TRUE(text.contains("    Keyboard layout: 407\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("    Language: German\r\n    Country: Germany\r\n    IBM Country Code: 49\r\n"));
    EXPECT_TRUE(text.contains("    Short Date Format: 1: D-M-Y\r\n"));
    EXPECT_TRUE(text.endsWith("    Country Time Format Specifier: 24-hour format"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    text = GetCodePageInfo();
    EXPECT_TRUE(text.contains("    Keyboard layout: 409\r\n"));
    EXPECT_TRUE(text.contains("    Short Date Format: 0: M-D-Y\r\n"));
    EXPECT_TRUE(text.endsWith("AM /PM 12-hour format"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); // layout 0000040C
    // The layout name has a letter in it, so its line is left out, as in the test with fixed
    // facts.
    EXPECT_FALSE(GetCodePageInfo().contains("Keyboard layout"));
}

TEST_F(Snapshot, TimeZoneAndDisplaySections)
{
    // Only the daylight bias is set beside the general one, and the line for the time without
    // daylight saving reads 0.
    sys::TimeZoneInfo t;
    t.daylightName = "Central European Summer Time";
    t.standardName = "Central European Standard Time";
    t.bias = -60;
    t.daylightBias = -60;
    EXPECT_EQ(timeZoneSection(t), "    Daylight Time Zone Name: Central European Summer Time\r\n"
                                  "    Standard Time Zone Name: Central European Standard Time\r\n"
                                  "    Time Zone Bias: -60\r\n"
                                  "    Time Zone -- Daylight Savings Bias: -60\r\n"
                                  "    Time Zone -- Non-Daylight Savings Bias: 0");

    // An inch has 1440 twips, so the figures belong together: 96 dots per inch give 15 twips per
    // pixel, and 120 give 12. Only the size 96 is expected to count as small fonts here.
    EXPECT_EQ(displaySection({1024, 768, 15, 15, 96}), "    Screen Width: 1024 (15 Twips/Pixel)\r\n"
                                                       "    Screen Height: 768 (15 Twips/Pixel)\r\n"
                                                       "    Small Fonts=Y, Font Size=96");
    EXPECT_TRUE(
        displaySection({1920, 1080, 12, 12, 120}).endsWith("(12 Twips/Pixel)\r\n    Small Fonts=N, Font Size=120"));
    // A screen without a size still prints its lines, with zeros.
    EXPECT_TRUE(displaySection({0, 0, 0, 0, 96}).startsWith("    Screen Width: 0 (0 Twips/Pixel)\r\n"));
}

TEST_F(Snapshot, ThisMachinesSectionsKeepTheirLayout)
{
    const QString os = GetOSInfo();
    const QStringList lines = os.split("\r\n");
    // Fatal on purpose: the checks below index into the list and need all 15 entries.
    ASSERT_EQ(lines.size(), 15) << os.toStdString(); // version, 5 processor, 1 folders, 7 memory, the end
    EXPECT_TRUE(lines[0].startsWith("    Linux "));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("    Admin=%1, ").arg(sys::isUserAdmin() ? "Y" : "N")));
    EXPECT_TRUE(lines[6].contains(", TMP=Y (16)"));
    EXPECT_TRUE(lines[6].endsWith(", SYS=Y (16)"));
    EXPECT_TRUE(lines[13].startsWith("    Available Page="));
    // The section ends in a line break, so splitting leaves one empty entry at the end. The loop
    // below stops before it, since that entry has no indent.
    EXPECT_TRUE(lines[14].isEmpty());
    for (const QString& line : lines.mid(0, 14))
        EXPECT_TRUE(line.startsWith("    ")) << line.toStdString();

    EXPECT_TRUE(GetTimeZoneInfo().startsWith("    Daylight Time Zone Name: "));
    EXPECT_TRUE(GetDisplayInfo().startsWith("    Screen Width: "));
    EXPECT_TRUE(GetCodePageInfo().startsWith("    ANSI code page: "));
}

} // namespace
