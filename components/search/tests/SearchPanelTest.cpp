// The search page with the real session panel: a found session selected, edited and saved through
// the panel's own buttons, and deleted, each followed by the search run again.
#include "SearchPage.h"

#include <QPlainTextEdit>

namespace {

using namespace qvsearchtest;

class SearchWithPanel : public Search {
protected:
    void SetUp() override
    {
        Search::SetUp();
        session->setSysFirstDayOfWeek("1");
    }
    // The panel's commands: New, Edit, Delete, Move/Copy, Save, Cancel.
    ui::CommandButtonX* command(int i) const
    {
        return panel->findChild<ui::CommandButtonX*>(QStringLiteral("cmd_%1").arg(i));
    }
    void reveal() { QTest::mouseClick(find<ui::CommandButtonX>("cmdHideShowDetails_1"), Qt::LeftButton); }
};

TEST_F(SearchWithPanel, AFoundSessionIsEditedAndDeletedInThePanel)
{
    open();
    reveal();
    // Nothing selected yet: the panel offers nothing.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(command(i)->isEnabled()) << i;
    search("abc");
    ASSERT_EQ(ids(), (QList<int>{1, 6}));
    clickRecord(0);
    // Edit and Delete only: no new session and no move or copy from the search page.
    EXPECT_FALSE(command(0)->isEnabled());
    EXPECT_TRUE(command(1)->isEnabled());
    EXPECT_TRUE(command(2)->isEnabled());
    EXPECT_FALSE(command(3)->isEnabled());

    QTest::mouseClick(command(1), Qt::LeftButton);
    EXPECT_FALSE(usable());
    auto* memo = panel->findChild<QPlainTextEdit*>("txtMemo");
    ASSERT_TRUE(memo);
    memo->selectAll();
    QTest::keyClicks(memo, "Planning done");
    QTest::mouseClick(command(4), Qt::LeftButton);
    EXPECT_EQ(cell("SELECT DETAILS FROM SESSION WHERE SESSIONID = 1"), "Planning done");
    EXPECT_EQ(ids(), QList<int>{6});
    EXPECT_EQ(found(), "SESSIONS FOUND = 1");
    EXPECT_EQ(pageHost->refreshes, 1);

    // An edit cancelled changes nothing and frees the page again.
    clickRecord(0);
    QTest::mouseClick(command(1), Qt::LeftButton);
    EXPECT_FALSE(usable());
    QTest::mouseClick(command(5), Qt::LeftButton);
    EXPECT_TRUE(usable());
    EXPECT_EQ(pageHost->refreshes, 1);

    clickRecord(0);
    {
        qvtest::ExpectMessageBox box(QMessageBox::Yes, "ARE YOU SURE");
        QTest::mouseClick(command(2), Qt::LeftButton);
    }
    EXPECT_EQ(ids(), QList<int>{});
    EXPECT_EQ(found(), "SESSIONS FOUND = 0");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION WHERE SESSIONID = 6"), "0");
    EXPECT_EQ(pageHost->refreshes, 2);
    EXPECT_TRUE(session->frames().isEmpty()) << session->errors().procedures().join(',').toStdString();
}

// Earlier edits, saved or cancelled, leave nothing behind: the details typed into the panel
// after them are what the next Save stores.
TEST_F(SearchWithPanel, EverySaveStoresTheDetailsTypedAfterEarlierEdits)
{
    open();
    reveal();
    for (const char* order : {"edit cancel edit save", "edit save edit save", "edit cancel edit cancel edit save"}) {
        SCOPED_TRACE(order);
        search("abc");
        ASSERT_FALSE(ids().isEmpty());
        const int id = ids().first();
        QString last;
        int typed = 0;
        for (const QString& step : QString(order).split(' ')) {
            if (step == "edit") {
                search("abc");
                ASSERT_EQ(ids().first(), id);
                clickRecord(0);
                QTest::mouseClick(command(1), Qt::LeftButton);
                ASSERT_FALSE(usable());
                auto* memo = panel->findChild<QPlainTextEdit*>("txtMemo");
                ASSERT_TRUE(memo);
                last = QString("abc Ünterlagen %1").arg(++typed);
                memo->selectAll();
                QTest::keyClicks(memo, last);
            } else {
                QTest::mouseClick(command(step == "save" ? 4 : 5), Qt::LeftButton);
                ASSERT_TRUE(usable());
            }
        }
        EXPECT_EQ(cell(QString("SELECT DETAILS FROM SESSION WHERE SESSIONID = %1").arg(id)), last);
        EXPECT_EQ(panel->findChildren<QPlainTextEdit*>("txtMemo").size(), 0);
    }
    EXPECT_TRUE(session->frames().isEmpty()) << session->errors().procedures().join(',').toStdString();
}

} // namespace
