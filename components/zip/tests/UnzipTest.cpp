// cInfoZip_Unzip on archives made in the test: listing, selection, prompts, damage, results.
#include "ArchiveFixture.h"
#include "SmallDisk.h"
#include "vb/DateTime.h"

#include <QDir>
#include <QFile>
#include <zip.h>

#include <gtest/gtest.h>

#include <map>

using namespace codectest;
using qvCodec::EUZOverWriteResponse;

namespace {

// Both helpers work below env and return the full path, so a test can look at a folder later
// through env.path with the same name. Two archives in one test need different names, because
// makeArchive replaces a file of the same name.
class Unzip : public qvtest::Test {
protected:
    QString archive(const std::vector<Part>& parts, const QString& name = QStringLiteral("test.zip"))
    {
        const QString path = env.path(name);
        makeArchive(path, parts);
        return path;
    }
    // A new folder for one extraction.
    QString folder(const QString& name)
    {
        const QString path = env.path(name);
        QDir().mkpath(path);
        return path;
    }
};

// The seconds are even because a zip entry's DOS time counts in steps of two, so 42 comes back
// exactly when the extracted file's time is compared.
const QDateTime STAMP(QDate(2024, 3, 5), QTime(14, 27, 42));

std::vector<Part> threeFiles()
{
    // The middle entry lies in a folder, so its name in the archive, "d/e2.txt", differs from the
    // "e2.txt" written when folder names are off.
    return {{"e1.txt", "one"}, {"d/e2.txt", "two"}, {"e3.txt", "three"}};
}

TEST_F(Unzip, ListsTheFileEntriesWithTheirFields)
{
    // 14 bytes repeated 150 times make 2 100, repetitive enough to deflate to less than a quarter.
    const QByteArray text = QByteArray("time recorder ").repeated(150);
    const QString path = archive({{"a/", {}, false, true},
                                  {"a/b/", {}, false, true},
                                  {"a/b/c.txt", "stored text", true, false, {}, STAMP},
                                  {"one.txt", text, false, false, {}, STAMP},
                                  {"/x.txt", "x"}});
    auto unzip = newUnzip();
    unzip->setZipFile(path);
    EXPECT_EQ(unzip->Directory(), 0);
    // Five entries went in, but the two folder entries are not listed, so the indexes run over the
    // three files.
    ASSERT_EQ(unzip->FileCount(), 3);

    EXPECT_EQ(unzip->Filename(1), "c.txt");
    EXPECT_EQ(unzip->FileDirectory(1), "a\\b");
    EXPECT_EQ(unzip->FileSize(1), 11);
    // A stored entry takes as many bytes packed as unpacked, here 11, which makes its ratio 0.
    EXPECT_EQ(unzip->FilePackedSize(1), 11);
    EXPECT_EQ(unzip->FileCompressionRatio(1), 0);
    EXPECT_EQ(unzip->FileCompressionMethod(1), "Stored");
    // The listed date stops at the minute: 14:27:42 in the archive is shown as 14:27.
    EXPECT_EQ(unzip->FileDate(1), vb::wallDate(STAMP.date(), QTime(14, 27)));
    // The CRC is an unsigned 32-bit number handed out as a signed one, so values from 0x80000000
    // up appear negative and the expected value needs the same cast.
    EXPECT_EQ(unzip->FileCRC(1), static_cast<int32_t>(statOf(path, "a/b/c.txt").crc));

    const Stat deflated = statOf(path, "one.txt");
    EXPECT_EQ(unzip->Filename(2), "one.txt");
    EXPECT_EQ(unzip->FileDirectory(2), "");
    EXPECT_EQ(unzip->FileSize(2), text.size());
    EXPECT_EQ(unzip->FilePackedSize(2), deflated.packed);
    EXPECT_LT(deflated.packed, text.size() / 4);
    // The ratio is the share saved in percent, rounded: a file packed to a quarter of its size
    // gives 75.
    EXPECT_EQ(unzip->FileCompressionRatio(2), qRound(100.0 * (text.size() - deflated.packed) / text.size()));
    EXPECT_EQ(unzip->FileCompressionMethod(2), "Defl:N");
    EXPECT_EQ(unzip->FileCRC(2), static_cast<int32_t>(deflated.crc));

    // The leading slash of "/x.txt" is in neither field; the entry lists like one at the top
    // level.
    EXPECT_EQ(unzip->Filename(3), "x.txt");
    EXPECT_EQ(unzip->FileDirectory(3), "");
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_FALSE(unzip->FileEncrypted(i));
        EXPECT_TRUE(unzip->FileSelected(i));
    }

    // Only assigning ZipFile empties the table.
    unzip->Directory();
    // A second listing is appended to the first, 3 + 3 = 6, so entry 4 is entry 1 again.
    EXPECT_EQ(unzip->FileCount(), 6);
    EXPECT_EQ(unzip->Filename(4), "c.txt");
    // Assigning the same path again is enough to empty the table; the value need not change.
    unzip->setZipFile(path);
    EXPECT_EQ(unzip->FileCount(), 0);
}

TEST_F(Unzip, EntryIndexesOutsideTheTableFail)
{
    auto unzip = newUnzip();
    // Before any listing the table is empty, so even index 1 is out of range.
    EXPECT_EQ(errorOf([&] { unzip->Filename(1); }), com::ERR_SUBSCRIPT);
    unzip->setZipFile(archive(threeFiles()));
    unzip->Directory();
    // Indexes start at 1, so with three entries 0 and 4 are the nearest values outside. Reading
    // and selecting check the same range.
    EXPECT_EQ(errorOf([&] { unzip->Filename(0); }), com::ERR_SUBSCRIPT);
    EXPECT_EQ(errorOf([&] { unzip->FileDate(4); }), com::ERR_SUBSCRIPT);
    EXPECT_EQ(errorOf([&] { unzip->setFileSelected(4, false); }), com::ERR_SUBSCRIPT);
}

TEST_F(Unzip, TheDataFolderWizardsRoundTrip)
{
    // The explicit length 16 keeps the zero byte after the 15 visible characters; without it the
    // array would end before that byte.
    const QByteArray data = QByteArray("SQLite format 3\0", 16) + QByteArray(5000, '\x01');
    const QString out = folder("vale");
    const QString path = out + "/SCHEMA.ZIP";
    // The archive lies in the very folder it is extracted to, so the run must leave its own source
    // readable.
    makeArchive(path, {{"QUORVALE.DAT", data}});
    auto unzip = newUnzip();
    unzip->setZipFile(path);
    unzip->Directory();
    ASSERT_EQ(unzip->FileCount(), 1);
    EXPECT_EQ(unzip->Filename(1), "QUORVALE.DAT");
    unzip->setUnzipFolder(out);
    EXPECT_TRUE(unzip->Unzip());
    EXPECT_EQ(readFile(out + "/QUORVALE.DAT"), data);
}

TEST_F(Unzip, FolderNamesAreUsedOnlyWhenAskedFor)
{
    const QString path = archive({{"a/", {}, false, true}, {"a/b/c.txt", "c"}, {"top.txt", "t"}});
    auto unzip = newUnzip();
    unzip->setZipFile(path);

    unzip->setUnzipFolder(folder("flat"));
    EXPECT_TRUE(unzip->Unzip());
    // With folder names off, the path in front of each name is dropped and "a/b/c.txt" lands
    // directly in the target.
    EXPECT_EQ(filesBelow(env.path("flat")), QStringList({"c.txt", "top.txt"}));

    unzip->setUseFolderNames(true);
    unzip->setUnzipFolder(folder("tree"));
    EXPECT_TRUE(unzip->Unzip());
    EXPECT_EQ(filesBelow(env.path("tree")), QStringList({"a/b/c.txt", "top.txt"}));
    EXPECT_EQ(readFile(env.path("tree/a/b/c.txt")), "c");
}

TEST_F(Unzip, ExtractsTheSelectedEntriesAndEverythingWhenNoneOrAllAreSelected)
{
    const QString path = archive(threeFiles());
    const struct {
        const char* name;
        // One flag for each of the three entries. An empty vector skips Directory altogether,
        // which shows that Unzip does not need a listing first.
        std::vector<bool> selected; // empty: never listed
        QStringList expected;
    } cases[] = {
        {"some", {true, false, true}, {"e1.txt", "e3.txt"}},
        {"one", {false, true, false}, {"e2.txt"}},
        {"none", {false, false, false}, {"e1.txt", "e2.txt", "e3.txt"}},
        {"all", {true, true, true}, {"e1.txt", "e2.txt", "e3.txt"}},
        {"unlisted", {}, {"e1.txt", "e2.txt", "e3.txt"}},
    };
    for (const auto& c : cases) {
        auto unzip = newUnzip();
        unzip->setZipFile(path);
        if (!c.selected.empty()) {
            unzip->Directory();
            for (int32_t i = 0; i < 3; ++i)
                unzip->setFileSelected(i + 1, c.selected[i]);
        }
        unzip->setUnzipFolder(folder(c.name));
        EXPECT_TRUE(unzip->Unzip()) << c.name;
        EXPECT_EQ(filesBelow(env.path(c.name)), c.expected) << c.name;
    }
}

TEST_F(Unzip, AnEmptyZipFileAnswersFalseAndTouchesNothing)
{
    HostedUnzip unzip(newUnzip());
    unzip->setUnzipFolder(folder("out"));
    EXPECT_FALSE(unzip->Unzip());
    EXPECT_TRUE(filesBelow(env.path("out")).isEmpty());
    // Without a file name the run ends before there is anything to report, unlike a named but
    // missing archive, which does give a Progress text.
    EXPECT_TRUE(unzip.sink->progress.isEmpty());
}

TEST_F(Unzip, OverwritePromptsAreEventsAnsweredByReference)
{
    const QString path = archive({{"f1", "new"}, {"f2", "new"}, {"f3", "new"}, {"f4", "new"}});
    using R = EUZOverWriteResponse;
    // In "mixed", f1 is overwritten, f2 is kept, and the answer for f3 covers the rest, so f4 is
    // replaced without a prompt: "nonn". In "none" the first answer settles all four files. An odd
    // or failed answer counts as no for that file alone, so the next file prompts again.
    const struct {
        const char* name;
        bool prompt, overwrite, handlerThrows;
        std::map<QString, R> answers; // none: the handler leaves the answer as it came
        QStringList prompted;
        QByteArray contents; // per file: n new, o old
    } cases[] = {
        {"mixed",
         true,
         false,
         false,
         {{"f1", qvCodec::euzOverwriteThisFile},
          {"f2", qvCodec::euzDoNotOverwrite},
          {"f3", qvCodec::euzOverwriteAllFiles}},
         {"f1", "f2", "f3"},
         "nonn"},
        {"none", true, false, false, {{"f1", qvCodec::euzOverwriteNone}}, {"f1"}, "oooo"},
        {"unanswered", true, false, false, {}, {"f1", "f2", "f3", "f4"}, "oooo"},
        {"odd answer", true, false, false, {{"f1", static_cast<R>(101)}}, {"f1", "f2", "f3", "f4"}, "oooo"},
        {"failing handler",
         true,
         false,
         true,
         {{"f1", qvCodec::euzOverwriteAllFiles}},
         {"f1", "f2", "f3", "f4"},
         "oooo"},
        {"no prompting", false, false, false, {}, {}, "oooo"},
        {"overwrite existing", false, true, false, {}, {}, "nnnn"},
    };
    for (const auto& c : cases) {
        const QString out = folder(c.name);
        // All four files exist beforehand, so each entry runs into the overwrite question.
        for (const char* f : {"f1", "f2", "f3", "f4"})
            writeFile(out + '/' + f, "old");
        HostedUnzip unzip(newUnzip());
        unzip.sink->answerPrompt = [&](const QString& file) {
            const QString name = QFileInfo(file).fileName();
            if (c.handlerThrows)
                throw com::ComError(5, "host");
            const auto it = c.answers.find(name);
            // Files missing from the answers get a plain no, which does not end the prompting.
            return it == c.answers.end() ? qvCodec::euzDoNotOverwrite : it->second;
        };
        // Without a callback the sink leaves the response as it arrived, so this case shows that
        // the value the run passes in already means do not overwrite.
        if (c.answers.empty() && !c.handlerThrows)
            unzip.sink->answerPrompt = nullptr;
        unzip->setPromptToOverwrite(c.prompt);
        unzip->setOverwriteExisting(c.overwrite);
        unzip->setZipFile(path);
        unzip->setUnzipFolder(out);
        // A file kept on purpose is not a failure: the run answers True even when nothing was
        // written.
        EXPECT_TRUE(unzip->Unzip()) << c.name;
        EXPECT_EQ(unzip.sink->prompts, c.prompted) << c.name;
        QByteArray contents;
        for (const char* f : {"f1", "f2", "f3", "f4"})
            contents += readFile(out + '/' + f) == "new" ? 'n' : 'o';
        EXPECT_EQ(contents, c.contents) << c.name;
    }
}

TEST_F(Unzip, ThePromptNamesTheFileAboutToBeOverwritten)
{
    const QString out = folder("out");
    writeFile(out + "/f1", "old");
    HostedUnzip unzip(newUnzip());
    QString named;
    unzip.sink->answerPrompt = [&](const QString& file) {
        named = file;
        return qvCodec::euzOverwriteThisFile;
    };
    unzip->setPromptToOverwrite(true);
    unzip->setZipFile(archive({{"f1", "new"}}));
    unzip->setUnzipFolder(out);
    EXPECT_TRUE(unzip->Unzip());
    // The prompt carries the full target path with "/" as separator, not the name in the archive.
    EXPECT_EQ(named, out + "/f1");
    EXPECT_EQ(readFile(out + "/f1"), "new");
}

TEST_F(Unzip, ADamagedArchiveFailsAndLosesNothing)
{
    // Not an archive at all.
    const QString junk = env.path("junk.zip");
    writeFile(junk, QByteArray("this is no archive").repeated(20));
    HostedUnzip unzip(newUnzip());
    unzip->setZipFile(junk);
    EXPECT_NE(unzip->Directory(), 0);
    EXPECT_EQ(unzip->FileCount(), 0);
    unzip->setUnzipFolder(folder("out"));
    EXPECT_FALSE(unzip->Unzip());
    // The texts of Directory and Unzip gather in the same sink, so the first one comes from the
    // failed listing.
    ASSERT_FALSE(unzip.sink->progress.isEmpty());
    EXPECT_TRUE(unzip.sink->progress.first().contains("cannot open zipfile"))
        << unzip.sink->progress.first().toStdString();

    unzip->setZipFile(env.path("missing.zip"));
    EXPECT_NE(unzip->Directory(), 0);
    EXPECT_FALSE(unzip->Unzip());

    // Compressed data that no longer inflates to its CRC: the file already there stays.
    QByteArray text;
    // The numbers jump about (0, 919, 838, 757), so the packed data stays long enough to damage in
    // the middle.
    for (int i = 0; i < 3000; ++i)
        text += QByteArray::number(i * 7919 % 1000) + ' ';
    const QString broken = archive({{"data.txt", text}}, "broken.zip");
    const Stat st = statOf(broken, "data.txt");
    QByteArray bytes = readFile(broken);
    // The 16 changed bytes start a third of the way into the packed data. Headers and directory
    // stay intact, so the archive still opens and the damage shows only while the entry is read.
    for (qint64 i = st.dataOffset + st.packed / 3; i < st.dataOffset + st.packed / 3 + 16; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    writeFile(broken, bytes);
    const QString out = folder("kept");
    writeFile(out + "/data.txt", "precious");
    unzip->setZipFile(broken);
    // Overwriting must be on here; otherwise the old file would stay merely because it exists, and
    // the test would prove nothing.
    unzip->setOverwriteExisting(true);
    unzip->setUnzipFolder(out);
    EXPECT_FALSE(unzip->Unzip());
    EXPECT_EQ(readFile(out + "/data.txt"), "precious");
    // The single name also shows that no half-written or temporary file is left behind.
    EXPECT_EQ(filesBelow(out), QStringList({"data.txt"}));
}

TEST_F(Unzip, EntriesThatLeadOutsideTheFolderAreRefused)
{
    const QString path = archive(
        {{"../x", "escape"}, {"/abs.txt", "root"}, {"sub/../../y", "escape"}, {"..\\z", "escape"}, {"ok.txt", "ok"}});
    // With folder names off, "../x" would shrink to a harmless "x", yet it is refused all the
    // same: the name in the archive decides, not the path that would result.
    for (const bool folders : {true, false}) {
        const QString base = folder(folders ? "tree" : "flat");
        // The target is one level below base, so a name that climbs one step, such as "../x" or
        // "sub/../../y", would land in base and appear in its listing.
        const QString out = folder(QString(folders ? "tree" : "flat") + "/inner");
        HostedUnzip unzip(newUnzip());
        unzip->setUseFolderNames(folders);
        unzip->setZipFile(path);
        unzip->setUnzipFolder(out);
        // The four refusals make the run answer False, but they do not stop it: ok.txt is still
        // extracted.
        EXPECT_FALSE(unzip->Unzip());
        EXPECT_EQ(filesBelow(base), QStringList({"inner/ok.txt"}));
        EXPECT_EQ(unzip.sink->progress.filter("leads outside").size(), 4);
    }
    EXPECT_FALSE(QFile::exists(env.path("x")));
    EXPECT_FALSE(QFile::exists(env.path("y")));
}

TEST_F(Unzip, CancelStopsTheRunAfterTheEntryItNames)
{
    HostedUnzip unzip(newUnzip());
    unzip.sink->cancelAt = [](const QString& name) { return name == "d/e2.txt"; };
    unzip->setZipFile(archive(threeFiles()));
    unzip->setUnzipFolder(folder("out"));
    EXPECT_FALSE(unzip->Unzip());
    // Cancel is asked with the name in the archive, folder included, although the file is written
    // as plain "e2.txt".
    EXPECT_EQ(unzip.sink->cancels, QStringList({"e1.txt", "d/e2.txt"}));
    // The question comes after the entry is written, so e2.txt exists, while e3.txt is neither
    // written nor asked about.
    EXPECT_EQ(filesBelow(env.path("out")), QStringList({"e1.txt", "e2.txt"}));
}

TEST_F(Unzip, EncryptedEntriesAskForThePasswordOnceARun)
{
    if (!aesSupported())
        GTEST_SKIP() << "libzip without AES";
    const QString path = archive(
        {{"s1.txt", "first secret", false, false, "secret"}, {"s2.txt", "second secret", false, false, "secret"}});
    {
        HostedUnzip unzip(newUnzip());
        // The spaces at both ends are removed before the password is used, so this answer opens
        // entries keyed with "secret".
        unzip.sink->answerPassword = [] { return QStringLiteral("  secret  "); };
        unzip->setZipFile(path);
        unzip->Directory();
        EXPECT_TRUE(unzip->FileEncrypted(1));
        unzip->setUnzipFolder(folder("good"));
        EXPECT_TRUE(unzip->Unzip());
        // Two encrypted entries but one request: a password that works is kept for the rest of the
        // run.
        EXPECT_EQ(unzip.sink->passwordRequests, 1);
        EXPECT_EQ(readFile(env.path("good/s2.txt")), "second secret");
    }
    // "blank" trims to nothing and counts as a refusal; "wrong" is a real answer that does not
    // open the entries. Both must leave the folder empty.
    const struct {
        const char* name;
        QString answer;
    } refused[] = {{"blank", "   "}, {"wrong", "nope"}};
    for (const auto& c : refused) {
        HostedUnzip unzip(newUnzip());
        unzip.sink->answerPassword = [&] { return c.answer; };
        unzip->setZipFile(path);
        unzip->setUnzipFolder(folder(c.name));
        EXPECT_FALSE(unzip->Unzip()) << c.name;
        EXPECT_TRUE(filesBelow(env.path(c.name)).isEmpty()) << c.name;
        // The count is kept rather than fixed, since the check below needs only that the second
        // run adds to it.
        const int firstRun = unzip.sink->passwordRequests;
        EXPECT_EQ(unzip->Unzip(), false);
        EXPECT_GT(unzip.sink->passwordRequests, firstRun) << c.name << ": the next run asks again";
    }
    HostedUnzip blank(newUnzip());
    blank.sink->answerPassword = [] { return QStringLiteral("   "); };
    blank->setZipFile(path);
    blank->setUnzipFolder(folder("once"));
    blank->Unzip();
    EXPECT_EQ(blank.sink->passwordRequests, 1) << "a refused password is not asked for again in the run";
}

TEST_F(Unzip, MessageLevelChoosesTheProgressTexts)
{
    // One entry is stored and the other deflated, because the text names the method: "extracting"
    // for the first, "inflating" for the second.
    const QString path = archive({{"stored.txt", "s", true}, {"packed.txt", QByteArray(500, 'p')}});
    const struct {
        qvCodec::EUZMsgLevel level;
        int texts;
    } cases[] = {{qvCodec::euzAllMessages, 2}, {qvCodec::euzPartialMessages, 0}, {qvCodec::euzNoMessages, 0}};
    for (const auto& c : cases) {
        HostedUnzip unzip(newUnzip());
        unzip->setMessageLevel(c.level);
        unzip->setZipFile(path);
        const QString out = folder(QString::number(c.level));
        unzip->setUnzipFolder(out);
        EXPECT_TRUE(unzip->Unzip());
        EXPECT_EQ(unzip.sink->progress.size(), c.texts) << c.level;
        if (c.level == qvCodec::euzAllMessages) {
            EXPECT_EQ(unzip.sink->progress.at(0), " extracting: " + out + "/stored.txt");
            EXPECT_EQ(unzip.sink->progress.at(1), "  inflating: " + out + "/packed.txt");
        }
    }
    // A failure is still told at the partial level, and not at all at none.
    for (const auto level : {qvCodec::euzPartialMessages, qvCodec::euzNoMessages}) {
        HostedUnzip unzip(newUnzip());
        unzip->setMessageLevel(level);
        unzip->setZipFile(env.path("missing.zip"));
        unzip->Directory();
        // The listing of a missing archive gives exactly one text at the partial level, so this
        // level drops the per-file lines but keeps errors.
        EXPECT_EQ(unzip.sink->progress.size(), level == qvCodec::euzPartialMessages ? 1 : 0);
    }
}

TEST_F(Unzip, OptionsShapeWhatIsWritten)
{
    // Each entry serves one option: a space in the name, mixed line ends beside a binary content,
    // and a date older than the file on disk. The explicit length keeps the zero byte that marks
    // bin.dat as binary.
    const QString path = archive({{"my file.txt", "a\nb\r\nc\n"},
                                  {"bin.dat", QByteArray("x\n\0y", 4)},
                                  {"old.txt", "archived", false, false, {}, STAMP}});
    const QString out = folder("out");
    // Written during the test, this file is later than STAMP, so the newer-only rule keeps it even
    // though overwriting is on.
    writeFile(out + "/old.txt", "newer on disk");
    HostedUnzip unzip(newUnzip());
    unzip->setSpaceToUnderScore(true);
    unzip->setConvertCRToCRLF(true);
    unzip->setExtractOnlyNewer(true);
    unzip->setOverwriteExisting(true);
    unzip->setZipFile(path);
    unzip->setUnzipFolder(out);
    // Passing over an entry that is not newer leaves the result True.
    EXPECT_TRUE(unzip->Unzip());
    EXPECT_EQ(filesBelow(out), QStringList({"bin.dat", "my_file.txt", "old.txt"}));
    // Only the two bare "\n" gain a "\r"; the "\r\n" after b is not doubled.
    EXPECT_EQ(readFile(out + "/my_file.txt"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(readFile(out + "/bin.dat"), QByteArray("x\n\0y", 4));
    EXPECT_EQ(readFile(out + "/old.txt"), "newer on disk");
    // Extracted files keep the time the archive gives them.
    const QString again = folder("again");
    unzip->setExtractOnlyNewer(false);
    unzip->setUnzipFolder(again);
    EXPECT_TRUE(unzip->Unzip());
    EXPECT_EQ(QFileInfo(again + "/old.txt").lastModified().toSecsSinceEpoch(), STAMP.toSecsSinceEpoch());
}

TEST_F(Unzip, TestZipChecksTheArchiveWithoutWriting)
{
    HostedUnzip unzip(newUnzip());
    unzip->setTestZip(true);
    unzip->setZipFile(archive(threeFiles()));
    unzip->setUnzipFolder(folder("out"));
    EXPECT_TRUE(unzip->Unzip());
    EXPECT_TRUE(filesBelow(env.path("out")).isEmpty());
    // One text for each entry shows that all three were read, although nothing reached the folder.
    EXPECT_EQ(unzip.sink->progress.filter("testing:").size(), 3);
}

TEST_F(Unzip, ARunTakesAtMost1023Names)
{
    std::vector<Part> parts;
    for (int i = 0; i < 1030; ++i)
        parts.push_back({QByteArray("f") + QByteArray::number(i), "x"});
    const QString path = archive(parts);
    auto unzip = newUnzip();
    unzip->setZipFile(path);
    unzip->Directory();
    // Taking six of the 1 030 entries out leaves 1 024 names, one more than MAX_RUN_NAMES.
    for (int32_t i = 1025; i <= 1030; ++i)
        unzip->setFileSelected(i, false);
    try {
        unzip->Unzip();
        FAIL() << "1 024 names ran";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ERR_SUBSCRIPT);
        // The source begins with the class and method that raised the error, so renaming RunUnzip
        // breaks this check.
        EXPECT_TRUE(e.source().startsWith("qvCodec.cInfoZip_Unzip.RunUnzip")) << e.source().toStdString();
    }
    // The failed run leaves the object and its selection usable: with one name fewer, exactly 1
    // 023 are extracted.
    unzip->setFileSelected(1024, false);
    unzip->setUnzipFolder(folder("out"));
    EXPECT_TRUE(unzip->Unzip());
    EXPECT_EQ(filesBelow(env.path("out")).size(), 1023);
}

TEST_F(Unzip, GetVersionGivesTheLibrarysVersion)
{
    int32_t major = -1, minor = -1, revision = -1;
    // The arguments go in with recognisable values, which shows what the call touches: the numbers
    // and the extra text are replaced, the date comes back as it was.
    QDateTime date = vb::wallDate(QDate(2001, 2, 3), QTime(4, 5));
    QString extra = "before";
    newUnzip()->GetVersion(major, minor, revision, date, extra);
    // The extra text is whatever follows the three numbers, so joining the parts must give
    // libzip's own version string, with nothing from "before" left in it.
    EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision) + extra,
              QString::fromLatin1(zip_libzip_version()));
    EXPECT_EQ(date, vb::wallDate(QDate(2001, 2, 3), QTime(4, 5)));
}

} // namespace

namespace {

// The central directory record of the archive's only entry.
qsizetype centralRecord(const QByteArray& bytes)
{
    // Searching from the end finds the directory record even if the entry's data holds the same
    // four bytes. Without a record the result is -1, which the caller's assertion catches.
    return bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
}

void putLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    // The lowest byte goes first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Damaged sizes can state a packed size millions of times the size: the ratio stays in range.
TEST_F(Unzip, DamagedSizesGiveARatioInRange)
{
    const QString path = archive({{"a.txt", "abc", true}});
    QByteArray bytes = readFile(path);
    const qsizetype central = centralRecord(bytes);
    ASSERT_GT(central, 0);
    // The packed size is at byte 20 of a central directory record and the size at byte 24. Only
    // this record is changed; the local header keeps the true sizes.
    putLe32(bytes, central + 20, 0xFFFFFFF0u); // packed size
    putLe32(bytes, central + 24, 1);           // size
    writeFile(path, bytes);
    auto unzip = newUnzip();
    unzip->setZipFile(path);
    unzip->Directory();
    ASSERT_EQ(unzip->FileCount(), 1);
    // Worked out plainly, 100 * (1 - 4294967280) / 1 is about -429 thousand million, far beyond an
    // int32_t, so the result is held at -99900.
    EXPECT_EQ(unzip->FileCompressionRatio(1), -99900);
}

// A folder link inside the target folder must not carry new folders elsewhere: nothing is made
// outside, neither for a file's folders nor for a folder entry.
TEST_F(Unzip, NoFolderIsMadeOutsideThroughALinkInsideTheTarget)
{
    const QString out = folder("out"), elsewhere = folder("elsewhere");
    // The link sits inside the target, and the entry names have neither ".." nor a leading slash.
    // The names alone look harmless, so the refusal has to come from where the folders really
    // lead.
    ASSERT_TRUE(QFile::link(elsewhere, out + "/link"));
    const QString path =
        archive({{"link/made/deeper/f.txt", "x"}, {"link/folder/", {}, false, true}, {"ok.txt", "ok"}});
    HostedUnzip unzip(newUnzip());
    // With folder names off, the "link/" part would be dropped and the link never followed.
    unzip->setUseFolderNames(true);
    unzip->setZipFile(path);
    unzip->setUnzipFolder(out);
    EXPECT_FALSE(unzip->Unzip());
    // Folders are listed as well, since an empty folder made through the link would not show among
    // files.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(unzip.sink->progress.filter("leads outside").size(), 2);
    EXPECT_EQ(readFile(out + "/ok.txt"), "ok");
}

class UnzipDisk : public Unzip {
protected:
    // The test framework builds a new fixture for each test, so a disk filled by one test does not
    // affect the next.
    qvtest::SmallDisk disk{512 * 1024};
};

// On a full disk an entry fails, its temporary file goes, the file already there stays and the
// run answers False: for an entry that fails at once as for one that fails only at the last
// flush (line ends converted make it larger than it states).
TEST_F(UnzipDisk, AnEntryThatDoesNotFitFailsAndKeepsTheOldFile)
{
    SKIP_UNLESS_MOUNTED(disk);
    // The entry states 9 000 bytes, which fit in the 12 288 left free, but each "\n" becomes two
    // bytes and the 18 000 written do not fit. A check of the stated size alone would let it
    // through.
    const QByteArray lines = QByteArray("\n").repeated(9000);
    const QString path = archive({{"lines.txt", lines}});
    writeFile(disk.path("lines.txt"), "old lines");
    disk.fill(12 * 1024);
    HostedUnzip unzip(newUnzip());
    unzip->setConvertCRToCRLF(true);
    unzip->setOverwriteExisting(true);
    unzip->setZipFile(path);
    unzip->setUnzipFolder(disk.path());
    EXPECT_FALSE(unzip->Unzip());
    EXPECT_EQ(readFile(disk.path("lines.txt")), "old lines");
    // The filler and the old file are all that remain, so the temporary file is gone.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList({"filler", "lines.txt"}));
    EXPECT_EQ(unzip.sink->progress.filter("cannot write").size(), 1) << unzip.sink->progress.join('\n').toStdString();
}

// An entry whose stated size exceeds the free space is refused before anything is written.
TEST_F(UnzipDisk, AnEntryLargerThanTheFreeSpaceIsRefused)
{
    SKIP_UNLESS_MOUNTED(disk);
    // Two MiB of zeros pack into very little, so the archive itself looks small; only the stated
    // size tells that the entry exceeds the 512 KiB disk.
    const QString path = archive({{"zeros.bin", QByteArray(2 * 1024 * 1024, '\0')}, {"small.txt", "fits"}});
    HostedUnzip unzip(newUnzip());
    unzip->setZipFile(path);
    unzip->setUnzipFolder(disk.path("sub"));
    EXPECT_FALSE(unzip->Unzip());
    // The refusal concerns that entry alone: small.txt comes after it and is still written.
    EXPECT_EQ(QDir(disk.path("sub")).entryList(QDir::Files), QStringList({"small.txt"}));
    EXPECT_EQ(unzip.sink->progress.filter("do not fit").size(), 1) << unzip.sink->progress.join('\n').toStdString();
}

// Line ends are converted across the pieces the entry is read in.
TEST_F(Unzip, LineEndsAreConvertedAcrossReadPieces)
{
    QByteArray text;
    // The 40 000 lines of five bytes make 200 000 bytes, with every third line already ending in
    // "\r\n". A "\r" dropped or doubled where two pieces meet would change the result.
    for (int i = 0; i < 40000; ++i)
        text += i % 3 ? "line\n" : "dos\r\n";
    const QString path = archive({{"t.txt", text}});
    const QString out = folder("out");
    HostedUnzip unzip(newUnzip());
    unzip->setConvertCRToCRLF(true);
    unzip->setZipFile(path);
    unzip->setUnzipFolder(out);
    EXPECT_TRUE(unzip->Unzip());
    QByteArray expected = text;
    // Only the bare line ends are replaced, so the "dos" lines must come out exactly as they went
    // in.
    expected.replace("line\n", "line\r\n");
    EXPECT_EQ(readFile(out + "/t.txt"), expected);
}

} // namespace
