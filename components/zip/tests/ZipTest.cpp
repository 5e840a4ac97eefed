// cInfoZip_Zip: archives written from file specifications, read back by the unzip wrapper.
#include "ArchiveFixture.h"

#include <QDir>
#include <QFile>
#include <zip.h>

#include <gtest/gtest.h>

using namespace codectest;

namespace {

// The cast makes 0x80040000 a negative int32_t, -2147221504, and the result is added to it, so
// zipError(12) is -2147221492, or 0x8004000C in hex. The tests compare this whole number with what
// the wrapper raises.
constexpr int32_t zipError(int32_t result)
{
    return static_cast<int32_t>(0x80040000) + result;
}

class Zip : public qvtest::Test {
protected:
    void SetUp() override
    {
        // The tree gives each option something to act on: c.log falls outside *.txt, .hidden.txt
        // matches it but is left out by default, and sub with sub/deeper gives two levels for
        // recursion and folder names.
        base = env.path("files");
        writeFile(base + "/a.txt", "alpha");
        writeFile(base + "/b.txt", "bravo");
        writeFile(base + "/c.log", "charlie");
        writeFile(base + "/.hidden.txt", "hidden");
        writeFile(base + "/sub/d.txt", "delta");
        writeFile(base + "/sub/deeper/e.txt", "echo");
    }
    // The archive name is relative and ends up under the base path, where archive() looks for it.
    // Nothing is written yet and the options keep their defaults, so a test sets what it needs
    // before it calls Zip or Delete.
    HostedZip zipper(const QStringList& specs)
    {
        HostedZip z(newZip());
        z->setBasePath(base);
        z->setZipFile("out.zip");
        for (const QString& s : specs)
            z->AddFileSpec(s);
        return z;
    }
    // The archive's file entries as the unzip wrapper lists them: folder\name.
    QStringList listed(const QString& archive)
    {
        auto unzip = newUnzip();
        unzip->setZipFile(archive);
        // Directory() reads the archive's contents, so it comes before FileCount and the calls by
        // index. The check is not fatal: after a failure the rest still runs and the test reports
        // both.
        EXPECT_EQ(unzip->Directory(), 0);
        QStringList out;
        // Entries are numbered from 1 to FileCount() inclusive. A file at the root has an empty
        // folder and gets no backslash, so a.txt stays a.txt while the deepest file becomes
        // sub\deeper\e.txt.
        for (int32_t i = 1; i <= unzip->FileCount(); ++i)
            out << (unzip->FileDirectory(i).isEmpty() ? QString() : unzip->FileDirectory(i) + '\\') +
                       unzip->Filename(i);
        // Sorting frees the expected lists from the order in which entries were written.
        out.sort();
        return out;
    }
    // Every name the archive holds, folders included.
    QStringList names(const QString& archive)
    {
        int err = 0;
        // zip_open returns null when the archive is missing or unreadable. The loop and the close
        // both test for that, so such an archive gives an empty list, just as one without entries
        // does.
        zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
        QStringList out;
        for (zip_int64_t i = 0; za && i < zip_get_num_entries(za, 0); ++i)
            out << QString::fromUtf8(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
        // zip_discard frees the handle without writing anything, so looking at an archive cannot
        // change its bytes.
        if (za)
            zip_discard(za);
        out.sort();
        return out;
    }
    QString archive() const { return base + "/out.zip"; }
    QString base;
};

TEST_F(Zip, ANewObjectAndItsOptionFields)
{
    auto zip = newZip();
    EXPECT_FALSE(zip->StoreDirectories());
    EXPECT_FALSE(zip->StoreFolderNames());
    EXPECT_FALSE(zip->RecurseSubDirs());
    EXPECT_FALSE(zip->Encrpyt());
    EXPECT_FALSE(zip->AllowAppend());
    EXPECT_EQ(zip->MessageLevel(), qvCodec::ezpNoMessages);

    zip->setEncrypt(true);
    EXPECT_TRUE(zip->Encrpyt());
    zip->setFreshenFiles(true);
    EXPECT_TRUE(zip->FreshenFiles());
    // Freshen and update are separate flags: setting the first leaves the second off.
    EXPECT_FALSE(zip->UpdateOnlyIfNewer());
    zip->setMessageLevel(qvCodec::ezpPartialMessages);
    // The value 5 is not taken and raises nothing; the level set on the line before stays in
    // force.
    zip->setMessageLevel(static_cast<qvCodec::EZPMsgLevel>(5));
    EXPECT_EQ(zip->MessageLevel(), qvCodec::ezpPartialMessages);

    EXPECT_EQ(zip->AddFileSpec("a.txt"), 0);
    zip->AddFileSpec("*.log");
    EXPECT_EQ(zip->FileSpecCount(), 2);
    // Specifications are numbered from 1, so with two of them FileSpec(2) is the last and
    // FileSpec(3) raises the subscript error.
    EXPECT_EQ(zip->FileSpec(2), QVariant("*.log"));
    EXPECT_EQ(errorOf([&] { zip->FileSpec(3); }), com::ERR_SUBSCRIPT);
    zip->ClearFileSpecs();
    EXPECT_EQ(zip->FileSpecCount(), 0);
}

TEST_F(Zip, WritesTheFileSpecsAgainstBasePathWithoutMovingTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    // The pattern *.txt also fits .hidden.txt, which must stay out because hidden files were not
    // asked for. A specification without a match only gives a warning as long as others match;
    // when nothing at all matches, the run fails with zipError(12), as a later test shows.
    auto zip = zipper({"*.txt", "c.log", "missing.txt"});
    zip->setMessageLevel(qvCodec::ezpAllMessages);
    zip->Zip();
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_EQ(listed(archive()), QStringList({"a.txt", "b.txt", "c.log"}));
    EXPECT_TRUE(zip.sink->progress.contains("zip warning: name not matched: missing.txt"));
    EXPECT_TRUE(zip.sink->progress.contains("  adding: a.txt"));
    // The host is asked about cancelling once for each file stored, in the order of the
    // specifications, and not for missing.txt.
    EXPECT_EQ(zip.sink->cancels, QStringList({"a.txt", "b.txt", "c.log"}));

    auto unzip = newUnzip();
    unzip->setZipFile(archive());
    unzip->setUnzipFolder(env.path("back"));
    QDir().mkpath(env.path("back"));
    EXPECT_TRUE(unzip->Unzip());
    EXPECT_EQ(readFile(env.path("back/c.log")), "charlie");
}

TEST_F(Zip, FolderOptionsChooseTheEntriesNames)
{
    // Each row sets all four options on a new object. Without folder names sub/deeper/e.txt is
    // stored as plain e.txt; with them the path stays, always with forward slashes, even where the
    // specification used backslashes. The row with *.TXT shows that patterns ignore case and reach
    // into sub when recursing. The expected lists are in sorted order because names() sorts.
    const struct {
        const char* name;
        QStringList specs;
        bool folderNames, recurse, folders, hidden;
        QStringList expected; // every name in the archive
    } cases[] = {
        {"junked", {"sub/d.txt", "sub/deeper/e.txt"}, false, false, false, false, {"d.txt", "e.txt"}},
        {"folder names",
         {"sub/d.txt", "sub/deeper/e.txt"},
         true,
         false,
         false,
         false,
         {"sub/d.txt", "sub/deeper/e.txt"}},
        {"folder recursed", {"sub"}, true, true, false, false, {"sub/d.txt", "sub/deeper/e.txt"}},
        {"with folders", {"sub"}, true, true, true, false, {"sub/", "sub/d.txt", "sub/deeper/", "sub/deeper/e.txt"}},
        {"pattern recursed", {"*.TXT"}, true, true, false, false, {"a.txt", "b.txt", "sub/d.txt", "sub/deeper/e.txt"}},
        {"hidden", {"*.txt"}, false, false, false, true, {".hidden.txt", "a.txt", "b.txt"}},
        {"backslashes", {"sub\\deeper\\e.txt"}, true, false, false, false, {"sub/deeper/e.txt"}},
    };
    for (const auto& c : cases) {
        // Zip adds to an archive that already exists, so without this the names from the previous
        // row would still be there.
        QFile::remove(archive());
        auto zip = zipper(c.specs);
        zip->setStoreFolderNames(c.folderNames);
        zip->setRecurseSubDirs(c.recurse);
        zip->setStoreDirectories(c.folders);
        zip->setIncludeSystemAndHiddenFiles(c.hidden);
        zip->Zip();
        EXPECT_EQ(names(archive()), c.expected) << c.name;
    }
    // The unzip wrapper lists the files with their folders and rebuilds the tree.
    EXPECT_EQ(listed(archive()), QStringList({"sub\\deeper\\e.txt"}));
}

TEST_F(Zip, DeleteRemovesEntriesAndALaterZipAddsThemAgain)
{
    auto zip = zipper({"a.txt", "b.txt"});
    zip->Zip();
    zip->ClearFileSpecs();
    zip->AddFileSpec("a.txt");
    zip->Delete();
    EXPECT_EQ(listed(archive()), QStringList({"b.txt"}));
    // The specification a.txt survives the Delete, and the deleting mode does not: the same
    // object, called again with Zip, puts the entry back.
    zip->Zip();
    EXPECT_EQ(listed(archive()), QStringList({"a.txt", "b.txt"}));

    // Entry names match without regard to case; a pattern crosses folders.
    zip->ClearFileSpecs();
    zip->AddFileSpec("B.TXT");
    zip->Delete();
    EXPECT_EQ(listed(archive()), QStringList({"a.txt"}));
    zip->ClearFileSpecs();
    zip->AddFileSpec("*");
    zip->Delete();
    // This goes through names() because it gives an empty list whether the emptied archive is
    // still on disk or gone.
    EXPECT_TRUE(names(archive()).isEmpty());
}

TEST_F(Zip, UpdateAndFreshenReplaceOnlyWhatIsNewer)
{
    // Entries are stamped 10:00 on 1 January 2020. The a.txt that SetUp has just written is newer,
    // and c.log is set back to the day before, so one file falls on each side of the comparison.
    // The missing b.txt separates the two options: update adds it, freshen does not.
    const QDateTime old(QDate(2020, 1, 1), QTime(10, 0));
    const struct {
        const char* name;
        bool update, freshen;
        QByteArray aInArchive; // a.txt is newer on disk, c.log older
        QByteArray cInArchive;
        bool bAdded;
    } cases[] = {
        {"plain", false, false, "alpha", "charlie", true},
        {"update", true, false, "alpha", "archived c", true},
        {"freshen", false, true, "alpha", "archived c", false},
    };
    QFile c(base + "/c.log");
    // Append mode keeps the text "charlie", where plain write mode would empty the file. The file
    // must be open for setFileTime to work.
    ASSERT_TRUE(c.open(QIODevice::Append));
    c.setFileTime(old.addDays(-1), QFileDevice::FileModificationTime);
    c.close();
    for (const auto& t : cases) {
        // The archive is made afresh for each row, since the Zip below changes it.
        makeArchive(archive(),
                    {{"a.txt", "archived a", false, false, {}, old}, {"c.log", "archived c", false, false, {}, old}});
        auto zip = zipper({"a.txt", "b.txt", "c.log"});
        zip->setUpdateOnlyIfNewer(t.update);
        zip->setFreshenFiles(t.freshen);
        zip->Zip();
        auto unzip = newUnzip();
        unzip->setZipFile(archive());
        // Each row unpacks into its own folder; in a shared one, b.txt from an earlier row would
        // spoil the check that freshen did not add it.
        const QString out = env.path(t.name);
        QDir().mkpath(out);
        unzip->setUnzipFolder(out);
        EXPECT_TRUE(unzip->Unzip()) << t.name;
        EXPECT_EQ(readFile(out + "/a.txt"), t.aInArchive) << t.name;
        EXPECT_EQ(readFile(out + "/c.log"), t.cInArchive) << t.name;
        EXPECT_EQ(QFile::exists(out + "/b.txt"), t.bAdded) << t.name;
    }
}

TEST_F(Zip, FailuresAreRaisedAndLeaveTheArchiveAsItWas)
{
    auto good = zipper({"a.txt"});
    good->Zip();
    // The archive's bytes are kept whole, so the comparisons below catch any rewrite, even one
    // that leaves the same entries.
    const QByteArray kept = readFile(archive());
    writeFile(base + "/notes.zip", "no archive");
    writeFile(base + "/other/a.txt", "another alpha");

    // A blank archive name counts as none. In "same name twice" the folders are dropped, so a.txt
    // and other/a.txt would both be stored as a.txt, and the run is refused. Deleting from an
    // archive that does not exist must not create it.
    const struct {
        const char* name;
        QString zipFile;
        QStringList specs;
        bool deleting;
        int32_t number;
    } cases[] = {
        {"nothing matched", "out.zip", {"*.doc"}, false, zipError(12)},
        {"no archive name", " ", {"a.txt"}, false, zipError(16)},
        {"not an archive", "notes.zip", {"a.txt"}, false, zipError(3)},
        {"same name twice", "out.zip", {"a.txt", "other/a.txt"}, false, zipError(16)},
        {"delete nothing", "out.zip", {"zzz"}, true, zipError(12)},
        {"delete from no archive", "none.zip", {"a.txt"}, true, zipError(13)},
    };
    for (const auto& c : cases) {
        auto zip = zipper(c.specs);
        zip->setZipFile(c.zipFile);
        zip->setMessageLevel(qvCodec::ezpPartialMessages);
        try {
            c.deleting ? zip->Delete() : zip->Zip();
            // ADD_FAILURE records the missing error without ending the test, so the remaining rows
            // still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const com::ComError& e) {
            EXPECT_EQ(e.number(), c.number) << c.name << ": " << e.description().toStdString();
            EXPECT_TRUE(e.source().startsWith("qvCodec.cInfoZip_Zip.")) << c.name;
            EXPECT_FALSE(zip.sink->progress.isEmpty()) << c.name;
        }
        EXPECT_EQ(readFile(archive()), kept) << c.name;
    }
    EXPECT_EQ(readFile(base + "/notes.zip"), "no archive");
    EXPECT_FALSE(QFile::exists(base + "/none.zip"));

    // A host that cancels midway gets the archive it had.
    auto cancelled = zipper({"b.txt", "c.log"});
    // The host lets b.txt through and cancels at the second file, so the run stops with work
    // already done, and the old archive must still be intact.
    cancelled.sink->cancelAt = [](const QString& name) { return name == "c.log"; };
    EXPECT_EQ(errorOf([&] { cancelled->Zip(); }), zipError(9));
    EXPECT_EQ(readFile(archive()), kept);
}

TEST_F(Zip, ARunTakesAtMost1023Specifications)
{
    auto zip = zipper({});
    // Odd turns add a.txt and even ones b.txt. Naming the same file many times is allowed and
    // gives one entry, unlike two different files that end up with one name.
    for (int i = 0; i < 1023; ++i)
        zip->AddFileSpec(i % 2 ? "a.txt" : "b.txt");
    zip->Zip();
    EXPECT_EQ(listed(archive()), QStringList({"a.txt", "b.txt"}));
    // The 1024th specification is accepted here; the limit is applied when Zip or Delete runs.
    zip->AddFileSpec("c.log");
    EXPECT_EQ(errorOf([&] { zip->Zip(); }), com::ERR_SUBSCRIPT);
    EXPECT_EQ(errorOf([&] { zip->Delete(); }), com::ERR_SUBSCRIPT);
    zip->ClearFileSpecs();
    zip->AddFileSpec("c.log");
    zip->Zip(); // after the failed Delete, Zip adds
    EXPECT_EQ(listed(archive()), QStringList({"a.txt", "b.txt", "c.log"}));
}

TEST_F(Zip, LineEndsAreConvertedInTextFilesOnly)
{
    writeFile(base + "/unix.txt", "a\nb\n");
    writeFile(base + "/dos.txt", "a\r\nb\r\n");
    // The length is given because the data holds a zero byte: built from the literal alone, the
    // array would stop after three bytes. This file must come back unchanged in both directions.
    writeFile(base + "/bin.dat", QByteArray("a\r\n\0b\n", 6));
    // Both directions start from both kinds of text file, so a file that already has the wanted
    // line ends must pass unchanged; \r\n must not become \r\r\n. GCC's GNU modes define unix as a
    // macro, which the trailing underscore in unix_ avoids.
    const struct {
        const char* name;
        bool toLF;
        QByteArray unix_, dos;
    } cases[] = {{"to LF", true, "a\nb\n", "a\nb\n"}, {"to CRLF", false, "a\r\nb\r\n", "a\r\nb\r\n"}};
    for (const auto& c : cases) {
        QFile::remove(archive());
        auto zip = zipper({"unix.txt", "dos.txt", "bin.dat"});
        if (c.toLF)
            zip->setConvertCRLFToLF(true);
        else
            zip->setConvertLFToCRLF(true);
        zip->Zip();
        auto unzip = newUnzip();
        unzip->setZipFile(archive());
        const QString out = env.path(c.name);
        QDir().mkpath(out);
        unzip->setUnzipFolder(out);
        EXPECT_TRUE(unzip->Unzip());
        EXPECT_EQ(readFile(out + "/unix.txt"), c.unix_) << c.name;
        EXPECT_EQ(readFile(out + "/dos.txt"), c.dos) << c.name;
        EXPECT_EQ(readFile(out + "/bin.dat"), QByteArray("a\r\n\0b\n", 6)) << c.name;
    }
}

TEST_F(Zip, EncryptAsksForThePasswordThatTheUnzipWrapperNeeds)
{
    if (!aesSupported())
        GTEST_SKIP() << "libzip without AES";
    auto refused = zipper({"a.txt"});
    refused->setEncrypt(true);
    // A password of spaces counts as none: the run fails with zipError(16) and leaves no archive
    // behind.
    refused.sink->password = "  ";
    EXPECT_EQ(errorOf([&] { refused->Zip(); }), zipError(16));
    EXPECT_FALSE(QFile::exists(archive()));

    auto zip = zipper({"a.txt", "b.txt"});
    zip->setEncrypt(true);
    zip.sink->password = "pass phrase";
    zip->Zip();
    // The password is asked for once per run, not once for each of the two files.
    EXPECT_EQ(zip.sink->passwordRequests, 1);

    HostedUnzip unzip(newUnzip());
    unzip.sink->answerPassword = [] { return QStringLiteral("pass phrase"); };
    unzip->setZipFile(archive());
    unzip->Directory();
    EXPECT_TRUE(unzip->FileEncrypted(1));
    const QString out = env.path("back");
    QDir().mkpath(out);
    unzip->setUnzipFolder(out);
    EXPECT_TRUE(unzip->Unzip());
    EXPECT_EQ(readFile(out + "/b.txt"), "bravo");
}

} // namespace
