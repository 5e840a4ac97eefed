// Every box of the project and activity editor, the rate-table editor and the rate editor takes
// any text a user may paste: what the box shows when Save is pressed is what is stored and what
// the editor shows when it is opened again, and nothing is reported as a fault.
#include "HostileText.h"
#include "LookupsFixture.h"
#include "ui/CommandButtonX.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using qvSessionLookups::ICRate;
using qvSessionLookups::ICRateTable;
using qvSessionLookups::ICServer;
using qvtest::LookupsTest;

// Texts are pasted into the real editor windows, saved, then compared with the database and with a
// freshly opened editor. The expected value is what the box shows after the paste, not the pasted
// text, because a box may shorten or change it. Windows are modal, so the steps run in a callback
// while NewItem or EditItem waits, and cancel closes a window that a refused save leaves open.
// This helper returns null after reporting a missing box. The fixture's transaction is rolled back
// at the end, so the stored texts do not outlast a test.
QWidget* box(QDialog* d, const char* name)
{
    auto* w = d->findChild<QWidget*>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

// A failed ASSERT leaves this function but not the calling test. The window then stays open, and
// withDialog closes it through cancel.
void save(QDialog* d)
{
    auto* b = d->findChild<ui::CommandButtonX*>("cmdSave");
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

void cancel(QDialog* d)
{
    QTest::mouseClick(d->findChild<ui::CommandButtonX*>("cmdCancel"), Qt::LeftButton);
}

// The base constructor has already made the session and the server when this one runs. The project
// dialog is handed the session directly, whereas the rate editors are created without one and
// depend on this call.
class BadInputTest : public LookupsTest {
protected:
    // The rate editors reach the session the component was last given.
    BadInputTest() { server.as<IQuorvaleAdminPageSupplier>()->GetQuorvaleAdminPageObject(session, 0); }
};

TEST_F(BadInputTest, AProjectKeepsAnyNameAndDescriptionAsShown)
{
    const int projects = count("PROJECT");
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        // Names the current text in failure messages. A failed EXPECT lets the loop go on to the
        // next text, but a failed ASSERT in the loop body ends the whole test.
        SCOPED_TRACE(what);
        auto dialog =
            com::CreateObject<ICServer>(QStringLiteral("qvSessionLookups.CServer"))->GetProjectDialog(session);
        QString name, desc;
        qvtest::withDialog([&] { dialog->NewItem(""); },
                           [&](QDialog* d) {
                               qvtest::pasteInto(box(d, "txtName"), text);
                               qvtest::pasteInto(box(d, "txtDesc"), text);
                               // Outer blanks are dropped before comparing, since the project's
                               // name and description are expected to be stored without them. The
                               // rate and rate-table tests below compare the box text untrimmed.
                               name = qvtest::boxText(box(d, "txtName")).trimmed();
                               desc = qvtest::boxText(box(d, "txtDesc")).trimmed();
                               // An empty name would pass the next check unnoticed, because any
                               // text starts with the empty one.
                               EXPECT_FALSE(name.isEmpty());
                               // Two characters are enough to show that the paste arrived, and
                               // leave the box free to cut or change what follows.
                               EXPECT_TRUE(text.startsWith(name.left(2)));
                               save(d);
                           },
                           cancel);
        // The item's number goes into the queries below, so the test stops here if nothing was
        // saved.
        ASSERT_FALSE(dialog->IsCancelled());
        const QString row = QString(" FROM PROJECT WHERE PROJECTID = %1").arg(dialog->ItemID());
        EXPECT_EQ(value("SELECT PROJECTNAME" + row).toString(), name);
        EXPECT_EQ(value("SELECT PROJECTDESC" + row).toString(), desc);
        // Opened again, the editor shows it as stored.
        auto again = com::CreateObject<ICServer>(QStringLiteral("qvSessionLookups.CServer"))->GetProjectDialog(session);
        qvtest::withDialog([&] { again->EditItem(dialog->ItemID()); },
                           [&](QDialog* d) {
                               EXPECT_EQ(qvtest::boxText(box(d, "txtName")), name);
                               EXPECT_EQ(qvtest::boxText(box(d, "txtDesc")), desc);
                               cancel(d);
                           },
                           cancel);
    }
    // Each text must have made a project of its own: with 4 projects at the start and 10 texts, 14
    // are expected.
    EXPECT_EQ(count("PROJECT"), projects + qvtest::hostileTexts().size());
    // A name like one stored is still found as a duplicate, whatever its characters.
    auto dup = com::CreateObject<ICServer>(QStringLiteral("qvSessionLookups.CServer"))->GetProjectDialog(session);
    // Nothing is pasted this time; the name comes from the argument, and the first text was stored
    // by the loop above.
    qvtest::withDialog([&] { dup->NewItem(qvtest::hostileTexts().at(0).text); },
                       [&](QDialog* d) {
                           // The expectation must stand before the click, because the message box
                           // opens and waits inside it. Its name hides the box function within
                           // this callback.
                           qvtest::ExpectMessageBox box(QMessageBox::Ok, "This Project already exists!");
                           save(d);
                           EXPECT_TRUE(box.seen());
                       },
                       cancel);
    // The refused save leaves the editor open, so withDialog's cancel is what ends it.
    EXPECT_TRUE(dup->IsCancelled());
    EXPECT_TRUE(test->frames().isEmpty());
}

// Table 1 is edited in every round, so from the second round on the editor opens with the text
// stored before. The startsWith check would fail if that older text still stood in front of the
// new one.
TEST_F(BadInputTest, ARateTableKeepsAnyCommentsAsShown)
{
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        auto editor = com::CreateObject<ICRateTable>(QStringLiteral("qvSessionLookups.CRateTable"));
        QString shown;
        qvtest::withDialog([&] { editor->EditItem(1); },
                           [&](QDialog* d) {
                               qvtest::pasteInto(box(d, "txtComments"), text);
                               shown = qvtest::boxText(box(d, "txtComments"));
                               EXPECT_TRUE(text.startsWith(shown.left(2)));
                               save(d);
                           },
                           cancel);
        ASSERT_FALSE(editor->IsCancelled());
        EXPECT_EQ(value("SELECT Comments FROM RATE_TABLES WHERE RateTableID = 1").toString(), shown);
        // A second editor object has to load the comments itself, so the check does not rest on
        // what the first one still holds.
        auto again = com::CreateObject<ICRateTable>(QStringLiteral("qvSessionLookups.CRateTable"));
        qvtest::withDialog([&] { again->EditItem(1); },
                           [&](QDialog* d) {
                               EXPECT_EQ(qvtest::boxText(box(d, "txtComments")), shown);
                               cancel(d);
                           },
                           cancel);
    }
    EXPECT_TRUE(test->frames().isEmpty());
}

// Rate 5 is overwritten in every round and must exist in the seed rows. Name and description get
// the same text but are read back separately, as the two boxes may shorten it differently.
TEST_F(BadInputTest, ARateKeepsAnyNameAndDescriptionAsShown)
{
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        auto editor = com::CreateObject<ICRate>(QStringLiteral("qvSessionLookups.CRate"));
        QString name, desc;
        qvtest::withDialog([&] { editor->EditItem(5); },
                           [&](QDialog* d) {
                               qvtest::pasteInto(box(d, "txtRateName"), text);
                               qvtest::pasteInto(box(d, "txtRateDesc"), text);
                               name = qvtest::boxText(box(d, "txtRateName"));
                               desc = qvtest::boxText(box(d, "txtRateDesc"));
                               EXPECT_TRUE(text.startsWith(name.left(2)));
                               save(d);
                           },
                           cancel);
        ASSERT_FALSE(editor->IsCancelled());
        EXPECT_EQ(value("SELECT RateName FROM RATES WHERE RateID = 5").toString(), name);
        EXPECT_EQ(value("SELECT RateDesc FROM RATES WHERE RateID = 5").toString(), desc);
        auto again = com::CreateObject<ICRate>(QStringLiteral("qvSessionLookups.CRate"));
        qvtest::withDialog([&] { again->EditItem(5); },
                           [&](QDialog* d) {
                               EXPECT_EQ(qvtest::boxText(box(d, "txtRateName")), name);
                               EXPECT_EQ(qvtest::boxText(box(d, "txtRateDesc")), desc);
                               cancel(d);
                           },
                           cancel);
    }
    // Checked once after the loop, so a fault reported in any round, on saving or on reopening,
    // fails the test.
    EXPECT_TRUE(test->frames().isEmpty());
}

} // namespace
