// The translation file of the real program folder: this suite's folder holds every library of
// build/bin when it runs, and the Translator page rebuilds the file there.
#include "OpenedUrls.h"
#include "QuorvaleAdmin.h"
#include "QuorvaleSettings.h"
#include "QuorvaleTranslator.h"
#include "TestEnv.h"
#include "TestSession.h"

#include "com/Factory.h"
#include "profile/ProfileStrings.h"
#include "ui/CommandButtonX.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The libraries whose texts go into the translation file, and our stand-in for the shell's
// text provider, which carries the shell's own texts.
const QStringList textSuppliers = {"qvSessions",       "qvCalendar",  "qvRecorder",     "qvSessionLookups",
                                   "qvSearch",         "qvToDoList",  "qvWizardEngine", "qvWizSelectVale",
                                   "qvAdmin",          "qvExporting", "wbnExportXLS",   "qvTranslatorAdmin",
                                   "ShellTextProvider"};

// Links every library of the program folder into this suite's folder, and drops links whose
// library is gone.
void mirrorProgramFolder()
{
    const QDir bin(QStringLiteral(QV_BIN_DIR)), here(qvtest::testFolder());
    // A link whose target is gone counts as a system entry for QDir, so without QDir::System the
    // stale links would not be listed here and could not be dropped.
    for (const QFileInfo& f : here.entryInfoList({"*.so"}, QDir::System | QDir::Files))
        if (f.isSymLink() && !f.exists())
            QFile::remove(f.absoluteFilePath());
    for (const QFileInfo& f : bin.entryInfoList({"*.so"}, QDir::Files)) {
        const QString link = here.filePath(f.fileName());
        // exists() follows a link and is false for a dangling one, so isSymLink() is asked too. A
        // library or link already under that name stays as it is, because QFile::link does not
        // overwrite.
        if (!QFileInfo(link).exists() && !QFileInfo(link).isSymLink()) {
            ASSERT_TRUE(QFile::link(f.absoluteFilePath(), link)) << link.toStdString();
        }
    }
}

class Host : public com::ComObject<IQuorvaleAdminPageEvents> {
public:
    void PageHasBeenChanged(bool) override {}
};

class ProgramFolderTest : public qvtest::Test {
protected:
    ProgramFolderTest() { removeFiles(); }
    ~ProgramFolderTest() override { removeFiles(); }
    static void removeFiles()
    {
        QFile::remove(file());
        QFile::remove(QDir(qvtest::testFolder()).filePath("QVALETEXT.BAK"));
    }
    static QString file() { return QDir(qvtest::testFolder()).filePath("QVALETEXT.INI"); }
};

TEST_F(ProgramFolderTest, EveryTextSupplierGetsItsSectionAndTheTranslatorReadsTheFile)
{
    mirrorProgramFolder();
    auto session = com::make<qvtest::TestSession, IQuorvaleGlobalSession>();
    auto* test = static_cast<qvtest::TestSession*>(session.get());
    // The value "2" chooses the file in this suite's folder; the path opened further down is
    // compared with file() to prove it.
    test->settings().user[SETTING_TRANSLATION_FILE] = "2";
    {
        auto server = com::CreateObject<IQuorvaleAdminPageSupplier>(QStringLiteral("qvTranslatorAdmin.CServer"));
        auto page = server->GetQuorvaleAdminPageObject(session, 1);
        page->HookEvents(com::make<Host>());
        page->SetupPage();
        // isVisible() needs the parents to be shown as well, so the page's window gets a shown
        // parent before the button is looked at.
        QWidget host;
        page->hWnd()->setParent(&host);
        host.show();
        page->hWnd()->show();
        auto* open = page->hWnd()->findChild<ui::CommandButtonX*>("cmdOpen");
        ASSERT_TRUE(open && open->isVisible());
        qvtest::OpenedUrls opened({"file"});
        QTest::mouseClick(open, Qt::LeftButton);
        ASSERT_EQ(opened.urls.size(), 1);
        EXPECT_EQ(opened.urls.front().toLocalFile(), file());
        // The page is released while its window's parent still lives. host is declared after page
        // and would go first at the end of the block, taking the window with it.
        page = nullptr;
        QApplication::processEvents();
    }
    EXPECT_TRUE(test->frames().isEmpty());

    QStringList expected, others;
    // A supplier counts if its library was built and its CServer can be created, so a partial
    // build passes with fewer sections. Names are put in capitals to match the file's section
    // names, as contains() below compares case.
    for (const QString& name : textSuppliers) {
        if (!QFileInfo::exists(QDir(QStringLiteral(QV_BIN_DIR)).filePath(name + ".so")))
            continue;
        // A library still without its entry class is no component yet.
        try {
            com::CreateObject(name + ".CServer");
        } catch (const com::ComError&) {
            continue;
        }
        expected << name.toUpper();
    }
    const QStringList sections = profile::sectionNames(file());
    ASSERT_FALSE(sections.isEmpty());
    EXPECT_EQ(sections.front(), "labels");
    // Both directions are checked, so a supplier without a section fails as well as a section
    // without a supplier; mid(1) drops "labels", which comes first and belongs to no library.
    for (const QString& s : expected)
        EXPECT_TRUE(sections.contains(s)) << s.toStdString();
    for (const QString& s : sections.mid(1))
        EXPECT_TRUE(expected.contains(s)) << "not a text supplier: " << s.toStdString();
    EXPECT_TRUE(profile::keyNames(file(), "labels").contains("Translator"));

    profile::writeString(file(), "labels", "Translator", "Übersetzer");
    profile::writeString(file(), "qvTranslatorAdmin", "102", "Datei öffnen");
    auto translator = com::CreateObject<IQuorvaleTranslator>(QStringLiteral("qvTranslator.CServer"));
    // This call hands the session to the translator; the two lookups after it take none, so it has
    // to come first.
    ASSERT_TRUE(translator->IsTranslating(session));
    EXPECT_EQ(translator->TranslateLabel("Translator"), "Übersetzer");
    EXPECT_EQ(translator->TranslateMessage("102", "qvTranslatorAdmin"), "Datei öffnen");
}

} // namespace
