// The component manager over the fixture components of its test folder: listings, descriptors, reports.
#include "../cItemEnum.h"
#include "ComErrors.h"

#include "TestEnv.h"
#include "TestSession.h"
#include "qvComponentManager.h"

#include "com/ComError.h"
#include "com/Factory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

using qvComponentManager::ICServer;

// Drives the component manager through its public interface and compares the results as text. Each
// test starts with a new session and manager, and the session collects error frames, so a test can
// check both the error that reached the caller and the procedures it passed through. The helpers
// flatten a collection or the frames into string lists, so one comparison covers order, count and
// fields. Tests that change the library folder or the environment undo it, because later listings
// would otherwise see the change.
com::ComPtr<ICServer> newManager()
{
    return com::CreateObject<ICServer>(qvComponentManager::CLSID_CServer);
}

using qvtest::errorOf;

// "procedure@line" of every recorded frame.
QStringList framesOf(qvtest::TestSession& session)
{
    QStringList out;
    for (const auto& f : session.frames())
        out << QStringLiteral("%1.%2@%3").arg(f.module, f.procedure).arg(f.line);
    return out;
}

QStringList pagesOf(const com::ComPtr<IQuorvalePageRefColl>& coll)
{
    QStringList out;
    // Positions run from 1 to Count inclusive; starting at 0 would make Item fail.
    for (int16_t i = 1; i <= coll->Count(); ++i) {
        auto p = coll->Item(i);
        out << QStringList{p->PageTitle(), p->Component(), p->PageID(), p->DefaultPage() ? "true" : "false"}.join('|');
    }
    return out;
}

QStringList adminPagesOf(const com::ComPtr<IQuorvaleAdminTocEntryColl>& coll)
{
    QStringList out;
    for (int16_t i = 1; i <= coll->Count(); ++i) {
        auto e = coll->Item(i);
        // The section comes first, so the joined texts show the two sort levels, section and then
        // title, from left to right.
        out << QStringList{e->AdminSection(), e->PageTitle(), e->Component(), e->PageID()}.join('|');
    }
    return out;
}

QStringList formatsOf(const com::ComPtr<IQuorvaleXPortFmtColl>& coll)
{
    QStringList out;
    for (int16_t i = 1; i <= coll->Count(); ++i) {
        auto f = coll->Item(i);
        out << QStringList{f->ExportTitle(), f->FileExtension(), f->Component(), f->ExportFormatID()}.join('|');
    }
    return out;
}

// Sets an environment variable for one scope.
struct ScopedEnv {
    // Only the pointer to the name is kept, so the name must outlive the object; the callers pass
    // string literals.
    ScopedEnv(const char* name, const QByteArray& value) : name_(name) { qputenv(name_, value); }
    // The variable is removed, not set back to an earlier value.
    ~ScopedEnv() { qunsetenv(name_); }
    const char* name_;
};

class ComponentManager : public qvtest::Test {
protected:
    // Frames pile up in this session for the whole test, so a test that provokes several errors
    // clears them in between.
    com::ComPtr<qvtest::TestSession> session = com::make<qvtest::TestSession>();
    com::ComPtr<ICServer> cm = newManager();
};

TEST_F(ComponentManager, ComponentsAreTheCreatableSelfRegisteringLibrariesSorted)
{
    // Entries beside the fixtures that must change nothing: a text file and a folder named
    // like libraries, and a link whose name holds a "," before a real library's name.
    QDir folder(qvtest::testFolder());
    folder.remove("x,fxPagesA.so"); // left by an earlier run that stopped half-way
    QFile junk(folder.filePath("junk.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    ASSERT_TRUE(folder.mkpath("dir.so"));
    // The link leads to a loadable library, so only its name can keep it out of the list. A name
    // list split at commas would turn it into "x" and a second "fxPagesA".
    ASSERT_TRUE(QFile::link(folder.filePath("fxPagesA.so"), folder.filePath("x,fxPagesA.so")));
    // Removes the extra entries even when a check below ends the test early. It holds its own
    // QDir, so it does not depend on the local one.
    struct Cleanup {
        QDir folder;
        ~Cleanup()
        {
            folder.remove("junk.so");
            folder.rmdir("dir.so");
            folder.remove("x,fxPagesA.so");
        }
    } cleanup{folder};

    // fxNoExport lacks DllRegisterServer, fxBroken fails in creation, fxNoServer has no
    // CServer, libqvplatform is no component; fxDotted.x is listed up to its first ".".
    const QStringList expected{"fxDotted", "fxFormats", "fxPagesA", "fxUpper", "qvComponentManager"};
    EXPECT_EQ(cm->Components(session), expected);
    // Skipping an unusable library is normal here: the candidates that fail to load or to be
    // created must leave no error frame.
    EXPECT_TRUE(session->frames().isEmpty()) << framesOf(*session).join(", ").toStdString();
}

TEST_F(ComponentManager, EveryListingScansTheFolderAnew)
{
    QDir folder(qvtest::testFolder());
    folder.remove("fxLate.so"); // left by an earlier run that stopped half-way
    EXPECT_FALSE(cm->Components(session).contains("fxLate"));
    // The same manager object is asked before, during and after the link exists, so a list cached
    // from the first call would fail here.
    ASSERT_TRUE(QFile::link(folder.filePath("later/fxLate.so"), folder.filePath("fxLate.so")));
    EXPECT_TRUE(cm->Components(session).contains("fxLate"));
    ASSERT_TRUE(folder.remove("fxLate.so"));
    EXPECT_FALSE(cm->Components(session).contains("fxLate"));
}

TEST_F(ComponentManager, PagesSortedByCaptionWithFieldsUnchanged)
{
    // A caption followed by a blank sorts before the same caption alone; capitals first.
    const QStringList expected{"Administration|fxPagesA|1*|false", "Search Results|fxPagesA|2|false",
                               "Search|fxPagesA|1|false", "Zeta|fxPagesA|4|false", "alpha|fxPagesA|3|false"};
    // The ID "1*" comes back with its asterisk, and the asterisk does not set the default flag.
    // "alpha" stands after "Zeta" because the order goes by character codes, where capitals
    // precede small letters.
    EXPECT_EQ(pagesOf(cm->QuorvalePages(session)), expected);
}

TEST_F(ComponentManager, AdminPagesOfOneSectionStandTogetherByTitle)
{
    // The IDs in the first section run 1, 4, 2, which shows that the title decides the order
    // within a section and not the page ID.
    const QStringList expected{"General Settings|Activities|fxFormats|1", "General Settings|Colours|fxFormats|4",
                               "General Settings|Display|fxPagesA|2", "Lookups|Rates|fxPagesA|3"};
    EXPECT_EQ(adminPagesOf(cm->QuorvaleAdminPages(session)), expected);
}

TEST_F(ComponentManager, FormatsSortedByTitleThenExtension)
{
    // By title and extension, not by component: fxUpper's csv comes before fxFormats' xlsx.
    auto formats = cm->ExportFormats(session);
    const QStringList expected{"Spreadsheet|csv|fxUpper|9", "Spreadsheet|xlsx|fxFormats|2",
                               "Text Delimited|TXT|fxFormats|1"};
    EXPECT_EQ(formatsOf(formats), expected);

    // The descriptor is no format: no filter, and its export writes nothing.
    auto descriptor = formats->Item(3);
    EXPECT_EQ(descriptor->FileSaveAsFilter(), QString());
    const QString out = env.path("out.txt");
    descriptor->Export("SELECT * FROM SESSION", out, "qvExport");
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(ComponentManager, FailingPageSupplierFailsTheWholeListing)
{
    struct Case {
        QByteArray how;
        int32_t number;
    };
    // The supplier fails in two ways: "short" ends in a subscript error and "fail" raises 1234.
    // Both numbers must reach the caller unchanged.
    for (const Case& c : {Case{"short", com::ERR_SUBSCRIPT}, Case{"fail", 1234}}) {
        SCOPED_TRACE(c.how.toStdString());
        // Both cases share one session, so without this the second would also see the frames of
        // the first.
        session->errors().clearFrames();
        ScopedEnv spoil("QVFX_PAGES", c.how);
        EXPECT_EQ(errorOf([&] { cm->QuorvalePages(session); }), c.number);
        // The innermost procedure reports first. AddQValePageDetails has no line label and gives
        // 0, while QuorvalePages gives 120, the label it had reached when the error came through.
        const QStringList expected{"CServer.AddQValePageDetails@0", "CServer.QuorvalePages@120"};
        EXPECT_EQ(framesOf(*session), expected);
        for (const auto& f : session->frames()) {
            EXPECT_EQ(f.component, "qvComponentManager");
            EXPECT_EQ(f.version, "1.0.0");
            EXPECT_EQ(f.number, c.number);
            EXPECT_EQ(f.raiseType, RAISE_INNER);
        }
    }
    // The other listings do not read page suppliers.
    ScopedEnv spoil("QVFX_PAGES", "fail");
    // The count of 4 matches the full administration list of the fixtures, so nothing was dropped
    // because of the failing page supplier.
    EXPECT_EQ(cm->QuorvaleAdminPages(session)->Count(), 4);
}

TEST_F(ComponentManager, DefaultPageIsTheRecorder)
{
    // The fixture folder lists no component named qvRecorder, so this answer does not depend on
    // finding that library.
    EXPECT_EQ(cm->DefaultQuorvalePage(session), "qvRecorder;1");
}

TEST_F(ComponentManager, ItemTakesPositionsFromOneAndNoTextIndex)
{
    auto pages = cm->QuorvalePages(session);
    auto admin = cm->QuorvaleAdminPages(session);
    auto formats = cm->ExportFormats(session);
    struct Case {
        const char* procedure;
        std::function<int32_t()> count;
        std::function<void(const QVariant&)> item;
    };
    // The lambdas capture the three collections by reference, so the collections must outlive this
    // table.
    const Case cases[] = {
        {"CQuorvalePageRefColl.IQuorvalePageRefColl_Item", [&] { return pages->Count(); },
         [&](const QVariant& i) { pages->Item(i); }},
        {"collAdminTocEntries.IQuorvaleAdminTocEntryColl_Item", [&] { return admin->Count(); },
         [&](const QVariant& i) { admin->Item(i); }},
        {"CXportFmtColl.IQuorvaleXPortFmtColl_Item", [&] { return formats->Count(); },
         [&](const QVariant& i) { formats->Item(i); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        const int32_t count = c.count();
        // With 4 entries the bad indexes are 0, 5 and the text "1". The text is looked up as a key
        // and not converted to position 1, and the items have no keys.
        for (const QVariant& bad : {QVariant(int16_t(0)), QVariant(int16_t(count + 1)), QVariant("1")}) {
            session->errors().clearFrames();
            EXPECT_NE(errorOf([&] { c.item(bad); }), 0) << bad.toString().toStdString();
            // One frame per failed call shows that only the outer Item reports; the inner list
            // adds no frame of its own.
            EXPECT_EQ(framesOf(*session), QStringList{QString(c.procedure) + "@0"});
        }
        EXPECT_EQ(errorOf([&] { c.item(QVariant(int16_t(1))); }), 0);
        // Failed lookups must leave the collection as it was.
        EXPECT_EQ(c.count(), count);
    }
}

TEST_F(ComponentManager, AddedEntriesKeepTheirValuesAndOrder)
{
    auto admin = cm->QuorvaleAdminPages(session);
    const int32_t before = admin->Count();
    admin->Add("qvAdmin", "Display", "2", "General Settings");
    // The same entry is added twice on purpose: both must stay, at the end and not at their sorted
    // place.
    admin->Add("qvAdmin", "Display", "2", "General Settings");
    ASSERT_EQ(admin->Count(), before + 2);
    EXPECT_EQ(adminPagesOf(admin).mid(before), QStringList(2, "General Settings|Display|qvAdmin|2"));

    auto formats = cm->ExportFormats(session);
    formats->Add("", " a;b ", "1*", "");
    // The blanks around "a;b", the semicolon and the asterisk survive, and the empty component and
    // ID leave the last two fields blank.
    EXPECT_EQ(formatsOf(formats).last(), " a;b |1*||");

    // A page collection holds the very reference added.
    auto pages = cm->QuorvalePages(session);
    auto ref = cm->QuorvalePages(session)->Item(1);
    pages->Add(ref);
    auto back = pages->Item(pages->Count());
    EXPECT_TRUE(back.sameObject(ref));
    // Renaming through one reference must show through the other, which a copy made by Add would
    // not do.
    ref->setPageTitle("Renamed");
    EXPECT_EQ(back->PageTitle(), "Renamed");
}

TEST_F(ComponentManager, NewEnumYieldsTheItemsInOrder)
{
    auto pages = cm->QuorvalePages(session);
    auto items = pages->NewEnum().as<qvComponentManager::IItemEnum>();
    ASSERT_TRUE(items);
    QStringList titles;
    QVariant v;
    // Each variant holds a plain com::IUnknown, so the page interface has to be asked for before
    // the title can be read.
    while (items->Next(v))
        titles << v.value<com::ComPtr<com::IUnknown>>().as<IQuorvalePageRef>()->PageTitle();
    QStringList expected;
    for (int16_t i = 1; i <= pages->Count(); ++i)
        expected << pages->Item(i)->PageTitle();
    EXPECT_EQ(titles, expected);
}

TEST_F(ComponentManager, ReportsGoToTheSessionOfTheLatestCall)
{
    auto pages = cm->QuorvalePages(session);
    auto other = com::make<qvtest::TestSession>();
    // A call on a different manager object is enough to redirect reports, even those of a
    // collection that was obtained with the first session.
    newManager()->DefaultQuorvalePage(other);
    EXPECT_NE(errorOf([&] { pages->Item(int16_t(99)); }), 0);
    EXPECT_TRUE(session->frames().isEmpty());
    EXPECT_EQ(framesOf(*other), QStringList{"CQuorvalePageRefColl.IQuorvalePageRefColl_Item@0"});
}

} // namespace
