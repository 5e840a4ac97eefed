// The day view with the real session panel: sessions booked, edited, cancelled and deleted by
// clicks and keys as a user would, and the list, header and calendar following each.
#include "RecorderFixture.h"

#include <QPlainTextEdit>

namespace {

using namespace recordertest;

TEST_F(RecorderWithPanel, SessionsBookedEditedAndDeletedInThePanel)
{
    createTables();
    open();
    pickDay(other.day());

    // A double click on the add-new record starts a new session in the panel's editor.
    clickRecord(0, true);
    ASSERT_FALSE(editable());
    EXPECT_EQ(db->ActiveTransactions(), 1);
    typeTime(0, "0900");
    typeTime(1, "1130");
    save();
    EXPECT_TRUE(editable());
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(records(), (QStringList{qvtest::inLocale("09:00-11:30 |2.50"), "- |"}));
    EXPECT_EQ(total(), qvtest::inLocale("Total Hours = 2.50"));
    EXPECT_EQ(dayText(other.day()), qvtest::inLocale("2.5"));
    EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION"), "1");

    // An edit cancelled writes nothing.
    clickRecord(0);
    clickRecord(0, true);
    ASSERT_FALSE(editable());
    typeTime(1, "1200");
    cancel();
    EXPECT_TRUE(editable());
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(cell("SELECT ENDTIME FROM SESSION"), "11:30");

    // An edit saved re-reads its record, the header and the calendar cell.
    clickRecord(0, true);
    ASSERT_FALSE(editable());
    typeTime(1, "1200");
    EXPECT_EQ(time(1)->text(), "12:00");
    save();
    EXPECT_EQ(records(), (QStringList{qvtest::inLocale("09:00-12:00 |3.00"), "- |"}));
    EXPECT_EQ(total(), qvtest::inLocale("Total Hours = 3.00"));
    EXPECT_EQ(dayText(other.day()), qvtest::inLocale("3.0"));

    // Delete asks the panel's question; Yes deletes and clears the day's cell.
    clickRecord(0);
    {
        qvtest::ExpectMessageBox yes(QMessageBox::Yes);
        QTest::keyClick(list->focusProxy() ? list->focusProxy() : list, Qt::Key_Delete);
        EXPECT_TRUE(yes.seen());
    }
    EXPECT_EQ(records(), QStringList{"- |"});
    EXPECT_EQ(dayText(other.day()), "");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION"), "0");
}

TEST_F(RecorderWithPanel, ThePanelsOwnNewHighlightsTheAddNewRecord)
{
    createTables();
    addSession(other, "08:00", "09:00", "1");
    open();
    pickDay(other.day());
    clickRecord(0);
    QTest::mouseClick(button("cmd_0"), Qt::LeftButton);
    ASSERT_FALSE(editable());
    int r1, c1, r2, c2;
    list->getSelection(r1, c1, r2, c2);
    EXPECT_EQ(r1, 3);
    // The new session starts where the one before ended.
    EXPECT_EQ(time(0)->text(), "09:00");
    typeTime(1, "1000");
    save();
    EXPECT_EQ(records(),
              (QStringList{qvtest::inLocale("08:00-09:00 |1.00"), qvtest::inLocale("09:00-10:00 |1.00"), "- |"}));
    EXPECT_EQ(dayText(other.day()), qvtest::inLocale("2.0"));
}

// Earlier edits, saved or cancelled, leave nothing behind: the details typed into the panel
// after them are what the next Save stores, for a session edited and a new one.
TEST_F(RecorderWithPanel, EverySaveStoresTheDetailsTypedAfterEarlierEdits)
{
    createTables();
    const int id = addSession(other, "08:00", "09:00", "1");
    open();
    pickDay(other.day());
    int typed = 0;
    for (const char* order : {"edit cancel edit save", "edit save edit save", "new cancel new save"}) {
        SCOPED_TRACE(order);
        QString last;
        for (const QString& step : QString(order).split(' ')) {
            if (step == "edit" || step == "new") {
                clickRecord(0);
                QTest::mouseClick(button(step == "new" ? "cmd_0" : "cmd_1"), Qt::LeftButton);
                ASSERT_FALSE(editable());
                if (step == "new")
                    typeTime(1, "1000");
                auto* memo = panel->findChild<QPlainTextEdit*>("txtMemo");
                ASSERT_TRUE(memo);
                last = QString("Ünterlagen %1").arg(++typed);
                memo->selectAll();
                QTest::keyClicks(memo, last);
            } else {
                step == "save" ? save() : cancel();
                ASSERT_TRUE(editable());
            }
        }
        const QString where =
            QString(order).startsWith("new") ? "STARTTIME = '09:00'" : QString("SESSIONID = %1").arg(id);
        EXPECT_EQ(cell("SELECT DETAILS FROM SESSION WHERE " + where), last);
        EXPECT_EQ(db->ActiveTransactions(), 0);
        EXPECT_EQ(panel->findChildren<QPlainTextEdit*>("txtMemo").size(), 0);
    }
    EXPECT_EQ(records(),
              (QStringList{qvtest::inLocale("08:00-09:00 |1.00"), qvtest::inLocale("09:00-10:00 |1.00"), "- |"}));
}

} // namespace
