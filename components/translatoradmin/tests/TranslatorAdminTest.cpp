// The translation administration: the walk over a library's string table, the translation file
// builder over fixture libraries in the suite's program folder, and the Translator page in a small
// administration host; the translator then reads the built file.
#include "ComErrors.h"
#include "ComponentSession.h"
#include "HostileText.h"
#include "KilledChild.h"
#include "OpenedUrls.h"
#include "QuorvaleAdmin.h"
#include "QuorvaleSettings.h"
#include "QuorvaleTranslator.h"
#include "SmallDisk.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "mEnumResources.h"

#include "com/Factory.h"
#include "profile/ProfileStrings.h"
#include "ui/CommandButtonX.h"
#include "vb/Screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

using namespace qvTranslatorAdmin;

QString inTestFolder(const QString& name)
{
    return QDir(qvtest::testFolder()).filePath(name);
}

// ---------------------------------------------------------------- the walk

struct Report {
    // A string is named by its id, as in "#97". The report for the resource type itself comes with
    // an empty name.
    QString name, type;
    bool operator==(const Report&) const = default;
};

// A receiver that notes what the walk tells it and can interfere at a chosen report: start
// something else, throw, or answer False. An empty stopAt or throwAt switches that interference
// off.
class Recorder : public IEnumResources {
public:
    QList<Report> reports;
    QString stopAt;  // answers False to this report
    QString throwAt; // fails on this report
    std::function<void()> during;
    void EnumResourceSink(HMODULE hModule, const QString& ResName, const QString& ResType, bool& Continue) override
    {
        // The report and its text are stored before anything interferes, so the report that throws
        // or stops is itself part of names().
        reports << Report{ResName, ResType};
        // "#97" becomes 97. The type's empty name becomes 0 and still adds an entry, which keeps
        // texts and reports at the same indexes.
        texts << mEnumResources::LoadString(hModule, ResName.mid(1).toInt());
        if (during) {
            // Taken out before the call, so that the action runs at the first report and not again
            // at the later ones.
            auto f = std::move(during);
            f();
        }
        // The isEmpty() test is needed because the type's report has an empty name, which an unset
        // throwAt would otherwise match; the same holds for stopAt below.
        if (!throwAt.isEmpty() && ResName == throwAt)
            throw com::ComError(4711, QStringLiteral("Recorder"), QStringLiteral("receiver failed"));
        if (!stopAt.isEmpty() && ResName == stopAt)
            Continue = false;
    }
    QStringList names() const
    {
        QStringList out;
        for (const Report& r : reports)
            out << r.name;
        return out;
    }
    QStringList texts;
};

class WalkTest : public qvtest::Test {
protected:
    // The walk's functions take no session, so it is set for the whole component here. The
    // destructor takes it back, or the component would keep this test's session.
    WalkTest()
    {
        session = com::make<qvtest::TestSession, IQuorvaleGlobalSession>();
        qvcommon::setSession(session);
    }
    ~WalkTest() override { qvcommon::setSession(nullptr); }
    // The cast holds because the constructor makes the session as a TestSession; it gives access
    // to the settings and the error frames.
    qvtest::TestSession& test() { return *static_cast<qvtest::TestSession*>(session.get()); }
    com::ComPtr<IQuorvaleGlobalSession> session;
};

// The type's report, then the ids in fxWords.so that have a text. A string table is stored in
// blocks of 16 ids: 96 to 111 are block 7 (96 / 16 + 1), 992 to 1007 block 63, 1008 to 1023 block
// 64 and 1024 to 1039 block 65. The list thus has the first and last ids of several blocks, and
// gaps such as 98 where a text is empty.
const QStringList wordsIds = {"",      "#96",   "#97",   "#99",   "#101",  "#111",  "#992",  "#1007", "#1008",
                              "#1023", "#1024", "#1030", "#1031", "#1032", "#1033", "#1034", "#1035"};

TEST_F(WalkTest, ReportsTheTypeThenEveryStringOfEachBlockInIdOrderSkippingEmptyOnes)
{
    Recorder r;
    EXPECT_TRUE(mEnumResources::EnumResourcesEx(&r, inTestFolder("fxWords.so")));
    EXPECT_EQ(r.names(), wordsIds);
    for (const Report& rep : r.reports)
        EXPECT_EQ(rep.type, "#6");
    // Index 0 is the type's report and 1 is "#96", so 2 is "#97"; likewise 9 is "#1023", the last
    // id of its block and a text outside ASCII.
    EXPECT_EQ(r.texts[2], "%T is ready");
    EXPECT_EQ(r.texts[9], "Zürich Straße");
    // The walk is over: the next one runs.
    Recorder again;
    EXPECT_TRUE(mEnumResources::EnumResourcesEx(&again, inTestFolder("fxWords.so")));
    EXPECT_EQ(again.names(), wordsIds);
    EXPECT_TRUE(test().frames().isEmpty());
}

TEST_F(WalkTest, ASecondWalkWhileOneRunsIsRefusedAndTheFirstGoesOn)
{
    Recorder r, inner;
    bool nested = true, plain = true;
    // Runs inside the first report, while the outer walk is still under way. Both entry points are
    // tried, with and without a receiver, on a different library, so the refusal does not depend
    // on which module is being walked.
    r.during = [&] {
        nested = mEnumResources::EnumResourcesEx(&inner, inTestFolder("fxLabelsOnly.so"));
        plain = mEnumResources::EnumResources(inTestFolder("fxLabelsOnly.so"));
    };
    EXPECT_TRUE(mEnumResources::EnumResourcesEx(&r, inTestFolder("fxWords.so")));
    EXPECT_FALSE(nested);
    EXPECT_FALSE(plain);
    // The refused walk did not reach its receiver, not even with the type's report.
    EXPECT_TRUE(inner.reports.isEmpty());
    EXPECT_EQ(r.names(), wordsIds);
}

TEST_F(WalkTest, AFalseAnswerToABlocksLastStringEndsTheWalkAfterThatBlock)
{
    // 111 is the last id of block 7, so False there keeps the walk from block 63 and the rest. 97
    // lies inside the block, and False there changes nothing: the strings after it and the later
    // blocks are still reported. The empty stopAt is the plain walk to compare with.
    struct Case {
        QString stopAt;
        QStringList names;
    } cases[] = {{"#111", {"", "#96", "#97", "#99", "#101", "#111"}}, {"#97", wordsIds}, {"", wordsIds}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt.toStdString());
        Recorder r;
        r.stopAt = c.stopAt;
        // A walk ended by its receiver still returns True; False is kept for a refused walk or a
        // module that cannot be opened.
        EXPECT_TRUE(mEnumResources::EnumResourcesEx(&r, inTestFolder("fxWords.so")));
        EXPECT_EQ(r.names(), c.names);
    }
}

TEST_F(WalkTest, WhatCannotBeOpenedIsFalseAndALibraryWithoutTextsWalksEmpty)
{
    // The cases are a path with no file, a file that is no library, a folder, and a real library
    // without a string table. The last one opens, so its result is True, yet not even the type is
    // reported.
    qvtest::writeFile(env.path("fake.so"), "not a library");
    struct Case {
        QString module;
        bool result;
    } cases[] = {{env.path("missing.so"), false},
                 {env.path("fake.so"), false},
                 {env.root(), false},
                 {inTestFolder("libqvplatform.so"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module.toStdString());
        Recorder r;
        EXPECT_EQ(mEnumResources::EnumResourcesEx(&r, c.module), c.result);
        EXPECT_TRUE(r.reports.isEmpty());
    }
    // An empty name is the running program, which carries the labels-only table.
    Recorder self;
    EXPECT_TRUE(mEnumResources::EnumResourcesEx(&self, QString()));
    EXPECT_EQ(self.names(), (QStringList{"", "#1001", "#1002"}));
    // mid(1) skips the entry stored for the type's report, leaving the texts of 1001 and 1002.
    EXPECT_EQ(self.texts.mid(1), (QStringList{"Shared Label", "Apply"}));
    // Without a receiver the walk runs and tells nobody.
    EXPECT_TRUE(mEnumResources::EnumResources(inTestFolder("fxWords.so")));
    EXPECT_TRUE(test().frames().isEmpty());
}

TEST_F(WalkTest, AFailingReceiverIsReportedOnceByEachProcedureAndLeavesTheWalkFree)
{
    Recorder r;
    r.throwAt = "#99";
    // The receiver's own error number comes out of the outermost call unchanged.
    EXPECT_EQ(qvtest::errorOf([&] { mEnumResources::EnumResourcesEx(&r, inTestFolder("fxWords.so")); }), 4711);
    QStringList procedures;
    for (const auto& f : test().frames()) {
        EXPECT_EQ(f.module, "qvTranslatorAdmin:mEnumResources:");
        EXPECT_EQ(f.number, 4711);
        procedures << f.procedure;
    }
    // The frames stand innermost first and show the call path: EnumResourcesEx goes through
    // EnumResources, which reaches the receiver by way of the type and then the name procedure.
    // One frame from each means the error is noted and passed on at every level.
    EXPECT_EQ(procedures, (QStringList{"EnumResNameProc", "EnumResTypeProc", "EnumResources", "EnumResourcesEx"}));
    Recorder again;
    // A walk that left its "running" state set after the error would have this one refused.
    EXPECT_TRUE(mEnumResources::EnumResourcesEx(&again, inTestFolder("fxWords.so")));
    EXPECT_EQ(again.names(), wordsIds);
}

// ---------------------------------------------------------------- the page in a small host

class Host : public com::ComObject<IQuorvaleAdminPageEvents> {
public:
    // One entry for each report received, so the tests can check both the value and how often the
    // page reported.
    QList<bool> changes;
    void PageHasBeenChanged(bool bRestartRequired) override { changes << bRestartRequired; }
};

const QString FILE_NAME = QStringLiteral("QVALETEXT.INI");

// Holds one page as its host would: the supplier makes it, the Host hears its events and the
// container is its window's parent. Tests store their setting and files first and then call
// load(), because the page reads them during set-up.
class PageTest : public qvtest::Test {
protected:
    PageTest()
    {
        // Files are cleared before the test as well as after it, since a run that was cut short
        // may have left some, and a file already there changes which option set-up shows.
        removeFiles();
        session = com::make<qvtest::TestSession, IQuorvaleGlobalSession>();
        server = com::CreateObject<IQuorvaleAdminPageSupplier>(QStringLiteral("qvTranslatorAdmin.CServer"));
        host = com::make<Host>();
    }
    ~PageTest() override
    {
        // The order matters. The window is a child of the container, and Qt deletes children with
        // their parent, so destroying the container first would delete the window while the page
        // still exists.
        page = nullptr;
        container.reset();
        QApplication::processEvents();
        removeFiles();
    }
    static void removeFiles()
    {
        QFile::remove(inTestFolder(FILE_NAME));
        QFile::remove(inTestFolder("QVALETEXT.BAK"));
        // QFile::remove does not delete a folder, and one test puts a folder in the file's place,
        // hence the second way of removing it. The personal file is left alone here; tests that
        // need it gone delete it themselves.
        QDir(inTestFolder(FILE_NAME)).removeRecursively();
    }
    qvtest::TestSession& test() { return *static_cast<qvtest::TestSession*>(session.get()); }
    QString documents() const { return env.home() + "/Documents"; }
    QString programFile() const { return inTestFolder(FILE_NAME); }
    QString personalFile() const { return documents() + "/" + FILE_NAME; }

    // The host's order: the page object, its events, set-up, then its window shown.
    void load(bool show = true)
    {
        page = server->GetQuorvaleAdminPageObject(session, 1);
        ASSERT_TRUE(page);
        page->HookEvents(host);
        page->SetupPage();
        window = page->hWnd();
        // Without show the page is set up but stays off screen, which is enough for reading texts
        // and states. Clicks and isVisible() need the shown form.
        if (show) {
            container = std::make_unique<QWidget>();
            container->resize(700, 450);
            // setParent() hides the widget it moves, so the window has its own show() after the
            // container's.
            window->setParent(container.get());
            window->move(0, 0);
            container->show();
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));
        }
    }
    template <class W> W* child(const char* name) const { return window->findChild<W*>(name); }
    // The byte array behind qPrintable lives until findChild has returned, so the pointer passed
    // to child() is valid for the whole lookup.
    QRadioButton* option(int n) const { return child<QRadioButton>(qPrintable(QString("optTranslator_%1").arg(n))); }
    ui::CommandButtonX* open() const { return child<ui::CommandButtonX>("cmdOpen"); }
    ui::CommandButtonX* openFolder() const { return child<ui::CommandButtonX>("cmdOpenFolder"); }
    QGroupBox* frame() const { return child<QGroupBox>("Frame1"); }
    // Gives -1 when no option is checked, which matches none of the choices 0 to 2.
    int chosen() const
    {
        for (int i = 0; i < 3; ++i)
            if (option(i)->isChecked())
                return i;
        return -1;
    }
    // A radio button takes clicks on its indicator and caption, not on the empty space beside
    // them. The default point, the centre, could miss a short caption, so the click goes 8 pixels
    // from the left edge at half height.
    void click(QAbstractButton* b) const { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
    // "Open FILE", with the opened address caught; the file that was opened.
    QString build()
    {
        // Must exist before the click, or the address would go to the desktop. The count is
        // checked without ending the function, so a failed build yields an empty path for the
        // caller to compare.
        qvtest::OpenedUrls opened({"file"});
        click(open());
        EXPECT_EQ(opened.urls.size(), 1);
        return opened.urls.isEmpty() ? QString() : opened.urls.front().toLocalFile();
    }
    QString text(const QString& path) const { return QString::fromUtf8(qvtest::readFile(path)); }

    com::ComPtr<IQuorvaleGlobalSession> session;
    com::ComPtr<IQuorvaleAdminPageSupplier> server;
    com::ComPtr<Host> host;
    com::ComPtr<IQuorvaleAdminPage> page;
    QWidget* window = nullptr;
    std::unique_ptr<QWidget> container;
};

TEST_F(PageTest, TheSupplierListsOnePageAndMakesItOnlyForNumberOne)
{
    // The entry ends in 1, the same number for which the supplier hands out the page; 0 and 2 give
    // a null pointer, not an error.
    EXPECT_EQ(server->QuorvaleAdminPages(session), QStringList{"General Settings;Translator;qvTranslatorAdmin;1"});
    EXPECT_FALSE(server->GetQuorvaleAdminPageObject(session, 2));
    EXPECT_FALSE(server->GetQuorvaleAdminPageObject(session, 0));
    auto p = server->GetQuorvaleAdminPageObject(session, 1);
    ASSERT_TRUE(p);
    // These answers come from a page that has no events hooked and was not set up, so none of the
    // four calls may depend on either step.
    EXPECT_FALSE(p->CanClose());
    EXPECT_EQ(p->PageCaption(), "");
    EXPECT_FALSE(p->IsDirty());
    EXPECT_TRUE(p->SaveSettings());
}

TEST_F(PageTest, SetupShowsTheStoredChoiceWithItsFallBacksAndStoresNothing)
{
    // With nothing stored, an existing program file gives 2 and anything else 0; a personal file
    // alone does not count. A stored "1" without its file falls back to 2 if the program file
    // exists, else to 0. A stored "2" holds even with no file, as the file can still be built, and
    // "0" holds although both exist. Spaces around the number are ignored.
    struct Case {
        const char* setting; // nullptr: never stored
        bool personalFile, programFile;
        int shown;
    } cases[] = {
        {nullptr, false, true, 2}, {nullptr, false, false, 0}, {nullptr, true, false, 0},
        {"1", true, false, 1},     {"1", false, true, 2},      {"1", false, false, 0},
        {"2", false, false, 2},    {"0", true, true, 0},       {" 2 ", false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.setting ? c.setting : "<none>") << c.personalFile << c.programFile);
        removeFiles();
        // removeFiles() does not cover the personal file, so the one written by an earlier case is
        // deleted here.
        QFile::remove(personalFile());
        if (c.personalFile)
            qvtest::writeFile(personalFile(), "[labels]\r\n");
        if (c.programFile)
            qvtest::writeFile(programFile(), "[labels]\r\n");
        test().settings().user.clear();
        if (c.setting)
            test().settings().user[SETTING_TRANSLATION_FILE] = c.setting;
        // Compared after set-up to show that a fallback is displayed and not stored: "1" shown as
        // 2 is still "1" in the settings.
        const auto before = test().settings().user;
        load(false);
        EXPECT_EQ(chosen(), c.shown);
        // The window is not shown in this test, so isVisible() would be false for everything;
        // isHidden() tells whether the frame itself was hidden.
        EXPECT_EQ(frame()->isHidden(), c.shown == 0);
        EXPECT_TRUE(option(c.shown)->font().bold());
        // The option after the shown one, going round from 2 to 0, stands for those not chosen.
        EXPECT_FALSE(option((c.shown + 1) % 3)->font().bold());
        const QString path = c.shown == 0 ? QString() : c.shown == 1 ? personalFile() : programFile();
        // Compares emptiness and not the path, because the label may hold a shortened form.
        EXPECT_EQ(child<QLabel>("lblTranslatorFile")->text().isEmpty(), path.isEmpty());
        EXPECT_EQ(test().settings().user, before);
        EXPECT_TRUE(host->changes.isEmpty());
        EXPECT_FALSE(page->IsDirty());
        page = nullptr;
    }
    EXPECT_TRUE(test().frames().isEmpty());
}

TEST_F(PageTest, SetupShowsTheTextsOfTheStringTable)
{
    load(false);
    EXPECT_EQ(child<QLabel>("Label1")->text(), "Translation File to use...");
    EXPECT_EQ(frame()->title(), "Translation File");
    EXPECT_EQ(option(0)->text(), "None");
    EXPECT_EQ(option(2)->text(), "Default");
    EXPECT_EQ(option(1)->text(), "Personal");
    EXPECT_EQ(open()->caption(), "Open FILE");
    EXPECT_EQ(openFolder()->caption(), "Open FOLDER");
    // The custom pointer belongs to the idle button before any click.
    EXPECT_EQ(open()->mousePointer(), vb::vbCustom);
}

TEST_F(PageTest, AStoredChoiceThatIsNoOptionFailsTheSetupWithAReport)
{
    // "3" and "-1" are numbers for which there is no option button and fail with 340. "two" is not
    // a number and fails earlier, with 13.
    struct Case {
        const char* setting;
        int32_t error;
    } cases[] = {{"3", 340}, {"-1", 340}, {"two", 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // The whole list of procedures is compared below, so frames of the case before must be
        // gone.
        test().errors().clearFrames();
        test().settings().user[SETTING_TRANSLATION_FILE] = c.setting;
        auto p = server->GetQuorvaleAdminPageObject(session, 1);
        p->HookEvents(host);
        EXPECT_EQ(qvtest::errorOf([&] { p->SetupPage(); }), c.error);
        // The error starts in SetupType of the form fAdminPage and passes two procedures of the
        // same name, one in the form and one in CAdminPage, which is why that name stands twice.
        // The modules of the first and last frame tell them apart.
        EXPECT_EQ(test().errors().procedures(),
                  (QStringList{"SetupType", "IQuorvaleAdminPage_SetupPage", "IQuorvaleAdminPage_SetupPage"}));
        EXPECT_EQ(test().frames().back().module, "CAdminPage:");
        EXPECT_EQ(test().frames().front().module, "fAdminPage");
    }
}

TEST_F(PageTest, ClicksStoreTheChoiceAtOnceAndOnlyTheFirstIsReported)
{
    load();
    ASSERT_EQ(chosen(), 0);
    EXPECT_TRUE(frame()->isHidden());
    click(option(1));
    // Checked before SaveSettings() is called: the click alone has stored the value.
    EXPECT_EQ(test().settings().user.value(SETTING_TRANSLATION_FILE), "1");
    EXPECT_EQ(host->changes, QList<bool>{true});
    EXPECT_TRUE(page->IsDirty());
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_TRUE(option(1)->font().bold());
    EXPECT_FALSE(option(0)->font().bold());
    // The path shown fits the label; it may be shortened, never longer.
    const QString shown = child<QLabel>("lblTranslatorFile")->text();
    EXPECT_TRUE(shown == personalFile() || shown.contains("...")) << shown.toStdString();
    click(option(2));
    EXPECT_EQ(test().settings().user.value(SETTING_TRANSLATION_FILE), "2");
    click(option(0));
    EXPECT_EQ(test().settings().user.value(SETTING_TRANSLATION_FILE), "0");
    EXPECT_TRUE(frame()->isHidden());
    EXPECT_FALSE(open()->isVisible());
    EXPECT_FALSE(openFolder()->isVisible());
    // After three clicks there is still the one report from the first.
    EXPECT_EQ(host->changes, QList<bool>{true});
    EXPECT_TRUE(page->SaveSettings());
    EXPECT_TRUE(test().frames().isEmpty());
}

// An account without a documents folder: choosing Personal makes it, so the file has a place.
TEST_F(PageTest, ChoosingPersonalWithoutADocumentsFolderMakesIt)
{
    // The folder goes before load(), so that the page finds none when it is set up and the click
    // has to make it.
    QDir(documents()).removeRecursively();
    load();
    click(option(1));
    EXPECT_TRUE(QFileInfo(documents()).isDir());
    EXPECT_FALSE(child<QLabel>("lblTranslatorFile")->text().isEmpty());
    EXPECT_EQ(build(), personalFile());
    EXPECT_TRUE(QFileInfo(personalFile()).size() > 0);
    EXPECT_TRUE(test().frames().isEmpty());
    // The fixture does not delete the personal file, so this test does.
    QFile::remove(personalFile());
}

// The fixed header, the labels of every supplier and one section per supplier, in file order.
QString freshFile(const QString& path)
{
    // FXLABELSONLY is empty because both its texts, 1001 and 1002, are labels. The labels of the
    // suppliers are merged and sorted, while messages stay in id order under their own section. A
    // message of two lines, such as 101, gets two comment lines above its key. The empty last
    // entry plus the final line break leave a blank line after the last message, as after the
    // others.
    return QStringList{
               ";---",
               ";---Quorvale Translation File",
               ";---" + path,
               ";---",
               ";---English (Default)",
               ";---Wexholm, https://www.wexholm.example",
               ";---support@wexholm.example",
               ";---",
               ";---Please see Quorvale Help on how to use this file.",
               ";---",
               "",
               "[labels]",
               ";---Left out, this label cannot be a key: ; not a comment",
               ";---Left out, this label cannot be a key: [Section]",
               ";---Left out, this label cannot be a key: a=b",
               ";---Left out, this label cannot be a key: two\\r\\nlines",
               "Apply=",
               "Cancel=",
               "Default=",
               "None=",
               "Okay=",
               "Personal=",
               "Shared Label=",
               "Translator=",
               "Zürich Straße=",
               "",
               "[FXLABELSONLY]",
               "",
               "[FXWORDS]",
               ";   Ninety-six",
               "96=",
               "",
               ";   %T is ready",
               "97=",
               "",
               ";   Ninety-nine",
               "99=",
               "",
               ";   First line",
               ";   second line",
               "101=",
               "",
               ";   Last of block seven",
               "111=",
               "",
               ";   Block sixty-three",
               "992=",
               "",
               // The last message's empty line, then the next section's own.
               "",
               "[QVTRANSLATORADMIN]",
               ";   Translation File",
               "101=",
               "",
               ";   Open FILE",
               "102=",
               "",
               ";   Open FOLDER",
               "103=",
               "",
               ";   %T Translator",
               "104=",
               "",
               ";   General Settings",
               "105=",
               "",
               ";   Translation File to use...",
               "106=",
               "",
           }
               .join("\r\n") +
           "\r\n";
}

TEST_F(PageTest, OpenFileBuildsTheFileFromEveryTextSupplierAndOpensIt)
{
    test().settings().user[SETTING_TRANSLATION_FILE] = "2";
    load();
    ASSERT_EQ(chosen(), 2);
    EXPECT_EQ(build(), programFile());
    EXPECT_EQ(text(programFile()).toStdString(), freshFile(programFile()).toStdString());
    // There was no old file, so there was nothing to back up.
    EXPECT_FALSE(QFileInfo::exists(inTestFolder("QVALETEXT.BAK")));
    // The button had the custom pointer before the click; after a build it is left with the
    // default one.
    EXPECT_EQ(open()->mousePointer(), vb::vbDefault);
    // Nothing of the build is left beside the file.
    EXPECT_EQ(QDir(qvtest::testFolder()).entryList({"*QVALETEXT*"}, QDir::AllEntries | QDir::Hidden),
              QStringList{FILE_NAME});
    EXPECT_TRUE(test().frames().isEmpty());
    // Building the file does not change the setting, so the host hears nothing.
    EXPECT_TRUE(host->changes.isEmpty());
}

TEST_F(PageTest, ARebuildKeepsTheHeaderEveryKeyAndValueAndBacksTheOldFileUp)
{
    // Translated values (one longer than any buffer), keys without a text behind them, a
    // library that is gone, and a labels section whose names far exceed 1,024 characters.
    QStringList oldLabels;
    // Each name is 19 characters, as in "Old label number 07", so 60 of them make 1,140 without
    // separators. The two-digit numbers also keep the names in alphabetical order.
    for (int i = 0; i < 60; ++i)
        oldLabels << QString("Old label number %1=Alte Beschriftung %1").arg(i, 2, 10, QChar('0'));
    // 70 times 5 characters less the trimmed last space: 349.
    const QString longValue = QString("Lang ").repeated(70).trimmed();
    const QString old =
        QStringList{";=== Deutsch, übersetzt", ";=== by a translator",      "", "[labels]", "None=Keine",
                    "Cancel=" + longValue,     "Zürich Straße=Zürichstraße"}
            .join("\r\n") +
        "\r\n" + oldLabels.join("\r\n") +
        "\r\n\r\n[FXWORDS]\r\n97=%T ist bereit\r\n500=Verwaist\r\n\r\n[QVGONE]\r\n5=Weg\r\n";
    qvtest::writeFile(personalFile(), old.toUtf8());
    test().settings().user[SETTING_TRANSLATION_FILE] = "1";
    load();
    ASSERT_EQ(chosen(), 1);
    EXPECT_EQ(build(), personalFile());
    // The backup has the bytes of the old file, not a rewritten form of it.
    EXPECT_EQ(qvtest::readFile(documents() + "/QVALETEXT.BAK"), old.toUtf8());

    // The fresh layout with the kept header and every old entry in its section.
    QString expected = freshFile(personalFile());
    // The part replaced runs up to the "[" of [labels], so it takes in the fixed header and its
    // blank line. A kept header is followed by two blank lines in the built file, although this
    // old file had one.
    expected.replace(expected.left(expected.indexOf("\r\n[labels]") + 2),
                     ";=== Deutsch, übersetzt\r\n;=== by a translator\r\n\r\n\r\n");
    expected.replace("None=\r\n", "None=Keine\r\n");
    expected.replace("Cancel=\r\n", "Cancel=" + longValue + "\r\n");
    // Labels no supplier has any more come after the known ones, of which "Zürich Straße" is the
    // last.
    expected.replace("Zürich Straße=\r\n", "Zürich Straße=Zürichstraße\r\n" + oldLabels.join("\r\n") + "\r\n");
    expected.replace("97=\r\n", "97=%T ist bereit\r\n");
    // 500 has no text behind it, so it gets no comment line and follows the last known message
    // directly, ahead of that message's blank line.
    expected.replace(";   Block sixty-three\r\n992=\r\n", ";   Block sixty-three\r\n992=\r\n500=Verwaist\r\n");
    // A section whose library is gone is put at the end, after those of the present suppliers.
    expected += "[QVGONE]\r\n5=Weg\r\n";
    EXPECT_EQ(text(personalFile()).toStdString(), expected.toStdString());

    // The next build keeps the same file, and its backup is the file as it was before.
    const QByteArray first = qvtest::readFile(personalFile());
    EXPECT_EQ(build(), personalFile());
    // A second build must not add anything, for example another blank line after the kept header
    // or a second copy of the old entries.
    EXPECT_EQ(qvtest::readFile(personalFile()), first);
    EXPECT_EQ(qvtest::readFile(documents() + "/QVALETEXT.BAK"), first);
    EXPECT_TRUE(test().frames().isEmpty());
}

TEST_F(PageTest, AnOldFileWithoutAHeaderGetsTheFixedOneAndKeepsItsEntries)
{
    qvtest::writeFile(programFile(), "[labels]\r\nApply=Anwenden\r\n");
    // No choice is stored. The program file exists, so set-up falls back to 2 and build() works on
    // it.
    load();
    ASSERT_EQ(chosen(), 2);
    build();
    QString expected = freshFile(programFile());
    expected.replace("Apply=\r\n", "Apply=Anwenden\r\n");
    EXPECT_EQ(text(programFile()).toStdString(), expected.toStdString());
}

// A header is kept however the old file is encoded: read as the profile functions read it, a
// byte-order mark in front of it being no part of its text.
TEST_F(PageTest, TheOldHeaderIsKeptWhateverTheFilesEncoding)
{
    // The byte strings are split after an escape because the "a" that follows is a hex digit and
    // would be read as part of it. In the third case the old file has no header, so the fixed one
    // is expected: the first ten lines of freshFile().
    const struct {
        const char* what;
        QByteArray old;
        QString header;
    } cases[] = {
        {"Latin-1",
         ";--- Fran\xe7"
         "ais\r\n[labels]\r\nApply=Appliquer\r\n",
         ";--- Français\r\n"},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF;--- Fran\xC3\xA7"
         "ais\r\n;--- 2\r\n[labels]\r\nApply=Appliquer\r\n",
         ";--- Français\r\n;--- 2\r\n"},
        {"a byte-order mark and no header", "\xEF\xBB\xBF[labels]\r\nApply=Appliquer\r\n",
         freshFile(programFile()).section("\r\n", 0, 9) + "\r\n"},
    };
    test().settings().user[SETTING_TRANSLATION_FILE] = "2";
    load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::writeFile(programFile(), c.old);
        build();
        const QString built = text(programFile());
        // The fixed header is known by its bare first line ";---" and has one blank line after it;
        // a kept header has two, even if the old file had none.
        const QString blank = c.header.startsWith(";---\r\n") ? "\r\n" : "\r\n\r\n";
        EXPECT_TRUE(built.startsWith(c.header + blank + "[labels]\r\n")) << built.left(200).toStdString();
        EXPECT_TRUE(built.contains("\r\nApply=Appliquer\r\n"));
        // The backup keeps the old encoding and byte-order mark, although the new file is read
        // here as UTF-8.
        EXPECT_EQ(qvtest::readFile(inTestFolder("QVALETEXT.BAK")), c.old);
    }
    EXPECT_TRUE(test().frames().isEmpty());
}

// A rebuilt file keeps who may read it; the backup too.
TEST_F(PageTest, ARebuiltFileKeepsTheOldFilesPermissions)
{
    using P = QFileDevice;
    // Private to the owner, shared for writing with the group, and readable by others but not by
    // the group: a fixed mode for new files could match one of these at most.
    const QFileDevice::Permissions cases[] = {
        P::ReadOwner | P::WriteOwner,
        P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup,
        P::ReadOwner | P::WriteOwner | P::ReadOther,
    };
    test().settings().user[SETTING_TRANSLATION_FILE] = "2";
    load();
    // The mode bits: owner, group and others.
    const auto modeOf = [](const QString& path) { return QFile::permissions(path) & QFileDevice::Permissions(0x7077); };
    for (const auto mode : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(mode));
        qvtest::writeFile(programFile(), "[labels]\r\nApply=Anwenden\r\n");
        ASSERT_TRUE(QFile::setPermissions(programFile(), mode));
        build();
        // The kept entry shows that this was a rebuild of the old file and not a fresh one.
        EXPECT_TRUE(text(programFile()).contains("\r\nApply=Anwenden\r\n"));
        // modeOf masks out the 0x0700 bits, in which Qt tells what the current user may do; they
        // are not part of the mode that was set and would spoil the comparison.
        EXPECT_EQ(modeOf(programFile()), mode);
        EXPECT_EQ(modeOf(inTestFolder("QVALETEXT.BAK")), mode);
    }
    // A new file is the user's alone, whatever the umask.
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        // With the file still there the build would take over its permissions, and the mode of a
        // new file would not be tested.
        QFile::remove(programFile());
        // The umask belongs to the whole process, so it is put back right after the build, before
        // the check. With 022 an ordinary new file would be 0644, readable by others; 0600 is
        // expected under both masks.
        const mode_t before = ::umask(mask);
        build();
        ::umask(before);
        EXPECT_EQ(modeOf(programFile()), P::ReadOwner | P::WriteOwner);
    }
    EXPECT_TRUE(test().frames().isEmpty());
}

TEST_F(PageTest, TheTranslatorReadsTheBuiltFile)
{
    test().settings().user[SETTING_TRANSLATION_FILE] = "2";
    load();
    build();
    // The key is already in the built file with an empty value, and this fills it in as a
    // translator would.
    profile::writeString(programFile(), "labels", "Zürich Straße", "Zurigo");
    profile::writeString(programFile(), "FXWORDS", "97", "%T è pronto");
    auto translator = com::CreateObject<IQuorvaleTranslator>(QStringLiteral("qvTranslator.CServer"));
    ASSERT_TRUE(translator->IsTranslating(session));
    EXPECT_EQ(translator->TranslateLabel("Zürich Straße"), "Zurigo");
    // The library is named in mixed case here, while its section in the file is in capitals.
    EXPECT_EQ(translator->TranslateMessage("97", "fxWords"), "%T è pronto");
    // "Apply" is in the file without a value: the translator answers with an empty text, not with
    // the label.
    EXPECT_EQ(translator->TranslateLabel("Apply"), "");
}

// Whatever a translator types as a label's or a message's translation in the file, saved as an
// editor saves it, is what the program reads, and a rebuild keeps it so; a line break typed into
// a value ends the entry there. Nothing is reported as a fault.
TEST_F(PageTest, AnyTypedTranslationIsReadAsTypedBeforeAndAfterARebuild)
{
    test().settings().user[SETTING_TRANSLATION_FILE] = "2";
    load();
    // One translator serves all the rounds, so it also has to notice that the file has changed
    // since its last lookup.
    auto translator = com::CreateObject<IQuorvaleTranslator>(QStringLiteral("qvTranslator.CServer"));
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        // The same text goes in as a label and as a message, since the two are looked up by
        // different calls.
        const QByteArray typed = ("[labels]\r\nOkay=" + text + "\r\n\r\n[FXWORDS]\r\n97=" + text + "\r\n").toUtf8();
        qvtest::writeFile(programFile(), typed);
        // What counts as the value is the text up to the first line break: "one\r\ntwo" is read as
        // "one".
        const QString read = text.section(QRegularExpression("\r\n|\r|\n"), 0, 0);
        const auto expectRead = [&](const char* when) {
            SCOPED_TRACE(when);
            ASSERT_TRUE(translator->IsTranslating(session));
            EXPECT_EQ(translator->TranslateLabel("Okay"), read);
            EXPECT_EQ(translator->TranslateMessage("97", "fxWords"), read);
        };
        expectRead("before the rebuild");
        EXPECT_EQ(build(), programFile());
        expectRead("after the rebuild");
        // The backup still has everything that was typed, including what came after a line break.
        EXPECT_EQ(qvtest::readFile(inTestFolder("QVALETEXT.BAK")), typed);
    }
    // Takes the reports that count as faults and not the whole list of frames, so other reports
    // may occur.
    EXPECT_EQ(qvtest::faultReports(test().frames()), QStringList());
}

TEST_F(PageTest, AFailedBuildIsReportedOpensNothingAndLeavesNothingBehind)
{
    // The file's place is taken by a folder.
    QDir().mkpath(programFile());
    test().settings().user[SETTING_TRANSLATION_FILE] = "2";
    load();
    qvtest::OpenedUrls opened({"file"});
    click(open());
    EXPECT_TRUE(opened.urls.isEmpty());
    ASSERT_FALSE(test().frames().isEmpty());
    // The last two frames are fixed; those before them depend on where inside the build the error
    // arose.
    EXPECT_EQ(test().errors().procedures().mid(test().frames().size() - 2),
              (QStringList{"BuildTranslationINI", "cmdOpen_Click"}));
    EXPECT_EQ(test().frames().back().raiseType, RAISE_OUTERMOST);
    // The pointer is put back on the failing path too.
    EXPECT_EQ(open()->mousePointer(), vb::vbDefault);
    EXPECT_TRUE(QFileInfo(programFile()).isDir());
    EXPECT_EQ(QDir(qvtest::testFolder()).entryList({"*QVALETEXT*"}, QDir::AllEntries | QDir::Hidden),
              QStringList{FILE_NAME});
}

// Runs as the child of the test below: rebuilds the file in the program folder until killed.
TEST_F(PageTest, RebuildsUntilKilled)
{
    // In an ordinary run this test would not end, so it is skipped unless the parent has set the
    // variable.
    if (!qEnvironmentVariableIsSet("QV_REBUILD_UNTIL_KILLED"))
        GTEST_SKIP() << "only as the child of KilledRebuildsLeaveNoTemporaryBehind";
    test().settings().user[SETTING_TRANSLATION_FILE] = "2";
    load();
    // Sent after the page is loaded, so that a child heard by the parent has reached the
    // rebuilding loop.
    qvtest::tellParent("ready");
    for (;;)
        build();
}

// Rebuilds killed at any moment: the next rebuild leaves nothing but the file and its backup
// beside it.
TEST_F(PageTest, KilledRebuildsLeaveNoTemporaryBehind)
{
    QProcessEnvironment child;
    child.insert("QV_REBUILD_UNTIL_KILLED", "1");
    // A kill may hit a different step each time, hence the 20 rounds. The answer "ready" shows
    // that the child had got past loading.
    for (int round = 0; round < 20; ++round)
        ASSERT_TRUE(qvtest::runAndKill("PageTest.RebuildsUntilKilled", child, 150).contains("ready"));
    const QStringList names{"*QVALETEXT*", "~*", "*.qvtmp*"};
    // Noted in the test's report and not checked, since what a kill leaves depends on its moment.
    // The 2 stands for the file and its backup.
    RecordProperty("left by the kills",
                   int(QDir(qvtest::testFolder()).entryList(names, QDir::Files | QDir::Hidden).size()) - 2);
    // each copy took the file away as it started: one there now, so that the rebuild backs it up
    qvtest::writeFile(programFile(), "[labels]\r\n");
    test().settings().user[SETTING_TRANSLATION_FILE] = "2";
    load();
    EXPECT_EQ(build(), programFile());
    // The list comes sorted by name, with the backup first. Joined into one text, it shows any
    // leftover by name when the check fails.
    EXPECT_EQ(QDir(qvtest::testFolder()).entryList(names, QDir::Files | QDir::Hidden).join(", ").toStdString(),
              "QVALETEXT.BAK, QVALETEXT.INI");
    EXPECT_TRUE(text(programFile()).contains("[labels]"));
}

// A rebuild that does not fit the disk says the disk is full and names the file it was writing;
// the old file stays, and nothing of the rebuild is left beside it.
TEST_F(PageTest, ARebuildOnAFullDiskSaysSoAndKeepsTheOldFile)
{
    qvtest::SmallDisk disk(256 * 1024);
    SKIP_UNLESS_MOUNTED(disk);
    // A link cannot be made where a folder stands, so Documents goes first; from then on the
    // personal file lies on the small disk.
    QDir(documents()).removeRecursively();
    ASSERT_TRUE(QFile::link(disk.path(), documents()));
    const QByteArray old = "[labels]\r\nApply=Anwenden\r\n";
    qvtest::writeFile(personalFile(), old);
    test().settings().user[SETTING_TRANSLATION_FILE] = "1";
    load();
    ASSERT_EQ(chosen(), 1);
    // Filled after the old file is written and the page is set up, so that the build is the first
    // to run out of room.
    disk.fill(0);
    qvtest::OpenedUrls opened({"file"});
    click(open());
    EXPECT_TRUE(opened.urls.isEmpty());
    const auto reports = test().frames();
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.front().number, com::ERR_DISK_FULL);
    // The front frame is the innermost one, where the error was raised. Just the folder is
    // compared, as the file being written need not have the final file's name.
    EXPECT_TRUE(reports.front().description.startsWith("Disk full (" + documents() + "/"))
        << reports.front().description.toStdString();
    EXPECT_EQ(qvtest::readFile(personalFile()), old);
    QStringList left = QDir(documents()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    // No backup either: the failed build left the old file under its own name. sort() puts
    // capitals before small letters, so "filler", which takes up the disk's room, comes last.
    EXPECT_EQ(left, (QStringList{FILE_NAME, "filler"}));
    // Removes the link and not the disk behind it, while the disk still exists; disk is destroyed
    // at the end of the test.
    QFile::remove(documents());
}

TEST_F(PageTest, OpenFolderOpensTheFolderOfTheChosenFile)
{
    test().settings().user[SETTING_TRANSLATION_FILE] = "1";
    // An empty personal file is enough for the stored "1" to be shown instead of a fallback.
    qvtest::writeFile(personalFile(), "");
    load();
    qvtest::OpenedUrls opened({"file"});
    click(openFolder());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.front().toLocalFile(), documents());
    // The file is still empty, so opening the folder does not build it.
    EXPECT_FALSE(QFileInfo(personalFile()).size());
}

} // namespace
