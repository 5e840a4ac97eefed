// The INI profile rules on temporary files: names, blanks, quotes, comments, whole values, writes.
#include "profile/ProfileStrings.h"
#include "ComErrors.h"
#include "SmallDisk.h"
#include "TestEnv.h"
#include "com/ComError.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Puts hand-written bytes into a temporary INI file, runs the profile functions on it, and checks
// the values they return, the error numbers they throw or the exact bytes they leave. Working in
// raw bytes lets a test see line breaks and code pages that a text comparison would hide. Tests
// that skip writeFile rely on test.ini not existing yet, since they cover the missing file or its
// creation by the first write.
class Profile : public qvtest::Test {
protected:
    QString file = env.path(QStringLiteral("test.ini"));

    void writeFile(const QByteArray& bytes) { qvtest::writeFile(file, bytes); }
    QByteArray fileBytes() { return qvtest::readFile(file); }
};

using qvtest::errorOf;

TEST_F(Profile, ReadsByTheFileRules)
{
    // "top" stands before any header, so no section owns it. One "\r\n" is enough to make it the
    // line break for new lines, but reading accepts both kinds in one file.
    writeFile("top=outside any section\n"
              "; [commented] out\n"
              "[Labels]\n"
              "  Name  =  Nom  \n"
              "Quoted=\"  kept blanks  \"\n"
              "Single='x'\n"
              "Odd=\"x'\n"
              "Empty=\n"
              "NoEquals\n"
              ";Hidden=1\n"
              "a=b=c\n"
              "Name=second wins not\n"
              "[ other ]\r\n"
              "k=v\r\n"
              "[LABELS]\n"
              "late=found\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"labels", "NAME", "Nom"},
        {"Labels", " name ", "Nom"},
        {"labels", "quoted", "  kept blanks  "},
        {"labels", "single", "x"},
        {"labels", "odd", "\"x'"},
        {"labels", "empty", ""},
        {"labels", "NoEquals", "<none>"},
        {"labels", ";Hidden", "<none>"},
        {"labels", "a", "b=c"},
        {"OTHER", "K", "v"},
        {"labels", "late", "found"},
        {"labels", "top", "<none>"},
        {"missing", "k", "<none>"},
        {"labels", "k", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile::readString(file, c.section, c.key, QStringLiteral("<none>")), c.expected)
            << c.section << "/" << c.key;
    // "LABELS" folds into the earlier "Labels", so only the first spelling is listed.
    EXPECT_EQ(profile::sectionNames(file), QStringList({"Labels", "other"}));
    // "late" comes from the second block of the same section; the repeated "Name" is dropped.
    EXPECT_EQ(profile::keyNames(file, "labels"),
              QStringList({"Name", "Quoted", "Single", "Odd", "Empty", "a", "late"}));
    EXPECT_TRUE(profile::keyNames(file, "missing").isEmpty());
}

TEST_F(Profile, MissingFileReadsEmptyAndStaysMissing)
{
    EXPECT_EQ(profile::readString(file, "s", "k", "d"), "d");
    EXPECT_TRUE(profile::sectionNames(file).isEmpty());
    // With no matching lines, both removals return before the writing step, so they neither fail
    // nor create the file.
    profile::removeKey(file, "s", "k");
    profile::removeSection(file, "s");
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(Profile, LongValuesAndListsComeBackWhole)
{
    const QString longValue(5000, u'v');
    QStringList sections;
    for (int i = 0; i < 400; ++i) {
        sections << QStringLiteral("Section number %1").arg(i);
        // Every call loads and saves the whole file, so the long value of section 7 must also
        // survive the 392 writes that follow it.
        profile::writeString(file, sections.back(), "k", i == 7 ? longValue : QStringLiteral("x"));
    }
    EXPECT_EQ(profile::sectionNames(file), sections);
    EXPECT_EQ(profile::readString(file, "section number 7", "K"), longValue);
}

TEST_F(Profile, WritesKeepOtherLinesAndSpellings)
{
    writeFile("; translation file\r\n[Labels]\r\nName=Nom\r\n\r\n[Other]\r\nk=v\r\n");
    profile::writeString(file, "LABELS", "NAME", "Name in French");
    // The new entry goes after the last filled line, "Name=...", and not after the blank one,
    // which keeps separating the sections.
    profile::writeString(file, "labels", "New", "added");
    // A new section at the end gets a blank line before it because the last line, "k=v", is
    // filled.
    profile::writeString(file, "Third", "k", "");
    EXPECT_EQ(fileBytes(), "; translation file\r\n[Labels]\r\nName=Name in French\r\nNew=added\r\n\r\n"
                           "[Other]\r\nk=v\r\n\r\n[Third]\r\nk=\r\n");
    profile::removeKey(file, "labels", "name");
    // A section runs up to the next header, so the blank line after "k=v" goes with [Other], while
    // the one before its header belongs to [Labels] and stays.
    profile::removeSection(file, "OTHER");
    EXPECT_EQ(fileBytes(), "; translation file\r\n[Labels]\r\nNew=added\r\n\r\n[Third]\r\nk=\r\n");
}

TEST_F(Profile, WrittenValuesReadBackAsWritten)
{
    // Reading strips just one pair of quotes, so "quoted" with its own quotes is stored with a
    // second pair around it. Quotes inside a value need none. The null string reads back as an
    // empty entry, which Qt compares as equal to null.
    for (const QString& value : {QStringLiteral("  blanks  "), QStringLiteral("\"quoted\""), QStringLiteral("'q'"),
                                 QStringLiteral("a \"b\" c"), QStringLiteral("="), QString()}) {
        profile::writeString(file, "s", "k", value);
        EXPECT_EQ(profile::readString(file, "s", "k", "<none>"), value);
    }
}

TEST_F(Profile, NonUtf8FileReadsAsLatin1AndKeepsItsCharacters)
{
    // A lone 0xE9 before the line break is not valid UTF-8, so this line falls back to Latin-1.
    writeFile("[s]\nk=caf\xe9\n");
    EXPECT_EQ(profile::readString(file, "s", "k"), QString::fromUtf8("caf\xc3\xa9"));
    profile::writeString(file, "s", "k2", "x");
    EXPECT_EQ(profile::readString(file, "s", "k"), QString::fromUtf8("caf\xc3\xa9"));
}

// One line in another code page reads as Latin-1 alone; the others stay UTF-8, and a write
// leaves every line it does not change as it was, byte for byte.
TEST_F(Profile, ALineInAnotherCodePageDamagesNoOtherLine)
{
    // The last line has no line break on purpose: the write must add one before it can append
    // "new=" on a line of its own.
    const QByteArray before = "[s]\nname=Zo\xc3\xab\ncity=caf\xe9\n; \xff\xfe comment\n[t]\nk=v";
    writeFile(before);
    EXPECT_EQ(profile::readString(file, "s", "name"), QString::fromUtf8("Zo\xc3\xab"));
    EXPECT_EQ(profile::readString(file, "s", "city"), QString::fromUtf8("caf\xc3\xa9"));
    profile::writeString(file, "t", "new", QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(fileBytes(), before + "\nnew=\xc3\xa9t\xc3\xa9\n");
    profile::writeString(file, "s", "city", "Oslo");
    EXPECT_EQ(fileBytes(), "[s]\nname=Zo\xc3\xab\ncity=Oslo\n; \xff\xfe comment\n[t]\nk=v\nnew=\xc3\xa9t\xc3\xa9\n");
}

// A write that does not fit the disk fails with the path and leaves the old file whole, for a
// write the file buffer holds until the end as for one that fails at once.
TEST(ProfileDisk, AWriteOnAFullDiskFailsAndKeepsTheOldFile)
{
    qvtest::SmallDisk disk(256 * 1024);
    SKIP_UNLESS_MOUNTED(disk);
    const QString file = disk.path(QStringLiteral("full.ini"));
    // The old file must be in place before the filler takes up the space.
    qvtest::writeFile(file, "[s]\nk=old\n");
    disk.fill(4096);
    for (int size : {10000, 40000}) {
        QString description;
        EXPECT_EQ(errorOf([&] { profile::writeString(file, "s", "k", QString(size, u'x')); }, &description), 75);
        EXPECT_TRUE(description.contains(file)) << description.toStdString();
        EXPECT_EQ(qvtest::readFile(file), "[s]\nk=old\n") << size;
        // A failed save must not leave a partial or temporary file beside the old one.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList({"filler", "full.ini"}));
    }
}

TEST_F(Profile, RefusedWritesAreReportedAndChangeNothing)
{
    writeFile("[s]\nk=v\n");
    const QByteArray before = fileBytes();
    // Names and values are checked before the file is touched. "s]x" would read back as section
    // "s", and the value with line breaks would add a section of its own.
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] { profile::writeString(file, "s", "a=b", "x"); },
             [&] { profile::writeString(file, "s", ";k", "x"); },
             [&] { profile::writeString(file, "s", "", "x"); },
             [&] { profile::writeString(file, "s]x", "k", "x"); },
             [&] { profile::writeString(file, "s", "k", "line\n[injected]\nk=1"); },
             [&] { profile::writeString(file, "s", QStringLiteral("a") + QChar(u'\0') + "b", "x"); },
         })
        EXPECT_EQ(errorOf(call), com::ERR_INVALID_CALL);
    EXPECT_EQ(fileBytes(), before);
    const QString nowhere = env.path(QStringLiteral("no/such/folder/x.ini"));
    // The names are valid here, so the call gets as far as the folder check.
    EXPECT_EQ(errorOf([&] { profile::writeString(nowhere, "s", "k", "v"); }), com::ERR_PATH_NOT_FOUND);
    EXPECT_EQ(errorOf([&] { profile::touchFile(nowhere); }), com::ERR_PATH_NOT_FOUND);
    EXPECT_EQ(errorOf([&] { profile::touchFile(env.root()); }), 75);
}

TEST_F(Profile, ABatchOfWritesEndsAsTheWritesOneByOneOrWritesNothing)
{
    const QByteArray start = "; top\r\n[s]\r\nk=old\r\n\r\n[t]\r\n";
    // "added" comes twice, so the second write must find the entry the first one made in the same
    // loaded document. Section "u" is appended after [t], and "x" must still land inside [t].
    const QList<profile::Entry> entries = {
        {"s", "K", "new"}, {"s", "added", "  blank ends "}, {"u", "fresh", "1"}, {"t", "x", ""}, {"s", "added", "2"}};
    writeFile(start);
    for (const auto& e : entries)
        profile::writeString(file, e.section, e.key, e.value);
    const QByteArray oneByOne = fileBytes();
    writeFile(start);
    profile::writeStrings(file, entries);
    EXPECT_EQ(fileBytes(), oneByOne);
    // The first entry is valid and would change "k", so unchanged bytes show that all names are
    // checked before any entry is applied.
    EXPECT_EQ(errorOf([&] {
                  profile::writeStrings(file, {{"s", "k", "v"}, {"s", "a=b", "x"}});
              }),
              com::ERR_INVALID_CALL);
    EXPECT_EQ(fileBytes(), oneByOne);
}

TEST_F(Profile, TouchCreatesEmptyAndKeepsContents)
{
    profile::touchFile(file);
    EXPECT_EQ(fileBytes(), "");
    writeFile("[s]\nk=v\n");
    // Opening for append does not truncate, so the contents stay.
    profile::touchFile(file);
    EXPECT_EQ(fileBytes(), "[s]\nk=v\n");
}

} // namespace

namespace {

// Reads are kept between calls: a file changed in place at once, to the same size, still
// reads anew.
TEST_F(Profile, AChangedFileReadsAnew)
{
    // The remainder keeps the value at one digit, so every round writes 8 bytes. Size could not
    // reveal the change, and a quick rewrite might share a timestamp; the reader compares the
    // bytes themselves.
    for (int round = 0; round < 20; ++round) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArrayLiteral("[S]\nk=") + QByteArray::number(round % 10) + '\n');
        // Closing flushes the buffered bytes before the read opens the file.
        f.close();
        EXPECT_EQ(profile::readString(file, "S", "k", "none"), QString::number(round % 10)) << round;
    }
    // A removed file reads as no bytes, which differ from the kept ones, so the old value is not
    // returned.
    QFile::remove(file);
    EXPECT_EQ(profile::readString(file, "S", "k", "none"), "none");
}

} // namespace
