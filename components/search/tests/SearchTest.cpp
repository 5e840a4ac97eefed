// The search page through its interfaces: the page supplier, and the page on real offscreen
// widgets driven by clicks and keys over a real data file of the system's schema, with the real
// grid browser and a fixture session panel that shows what the page asked of it.
#include "ClickText.h"
#include "HostileText.h"
#include "LocaleScope.h"
#include "SearchPage.h"
#include "ShownRect.h"
#include "TextFit.h"
#include "TimeZone.h"
#include "ZoneCases.h"

#include <QImage>

#include <algorithm>

#include <QRegularExpression>

namespace {

using namespace qvsearchtest;

// ---------------------------------------------------------------- supplier and page class

TEST_F(Search, SupplierListsTheModalPageUnderItsProperCasedLabel)
{
    auto supplier = com::CreateObject<IQuorvalePageRefSupplier>(QStringLiteral("qvSearch.CServer"));
    EXPECT_TRUE(supplier.as<IQValeTextSupplier>());
    QStringList first = supplier->QuorvalePages(session);
    EXPECT_EQ(first, QStringList{"Search;qvSearch;1"});
    first.clear();
    EXPECT_EQ(supplier->QuorvalePages(session).size(), 1);
    for (int32_t n : {0, 2, -1})
        EXPECT_FALSE(supplier->GetQuorvalePageObject(session, n)) << n;
    EXPECT_TRUE(session->frames().isEmpty());
    auto a = supplier->GetQuorvalePageObject(session, 1);
    auto b = supplier->GetQuorvalePageObject(session, 1);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a.sameObject(b));
    EXPECT_TRUE(a->IsModal());
    EXPECT_EQ(a->Caption(), "");
    a->Refresh();
    a->SetupPageWithEvents(nullptr);

    session->setSysDB(nullptr);
    connect(com::make<TranslatedSession>(), "SECOND.DAT");
    EXPECT_EQ(supplier->QuorvalePages(session), QStringList{"Session Search;qvSearch;1"});
}

TEST_F(Search, EveryTextOfThePageIsWhole)
{
    open();
    EXPECT_EQ(qvtest::textFitReport(window), "");
}

TEST_F(Search, EndSearchClosesThePageThroughTheMainWindow)
{
    open();
    QPointer<QWidget> w = window;
    QTest::mouseClick(find<ui::CommandButtonX>("cmdOk"), Qt::LeftButton);
    EXPECT_EQ(pageHost->closes, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    // The page holds no window now: asking again makes a fresh one.
    QWidget* again = page->PageHandle();
    EXPECT_TRUE(again && again != w.data());
    EXPECT_TRUE(session->frames().isEmpty());
}

// ---------------------------------------------------------------- criteria

TEST_F(Search, TheSearchButtonWantsMoreThanBlanks)
{
    open();
    EXPECT_FALSE(searchButton()->isEnabled());
    type("   ");
    EXPECT_FALSE(searchButton()->isEnabled());
    type(" a ");
    EXPECT_TRUE(searchButton()->isEnabled());
    type("");
    EXPECT_FALSE(searchButton()->isEnabled());
    EXPECT_EQ(find<QRadioButton>("optCompare_3")->text(), "Match (Use Wildcards)");
    EXPECT_EQ(find<QRadioButton>("optCompare_1")->text(), "Start With");
    EXPECT_EQ(searchButton()->caption(), "Start Search");
}

TEST_F(Search, EachCompareModeAndTheWildcardsTyped)
{
    const int bracket = addSession("1/6/2003", "Plan [draft");
    const int closed = addSession("1/7/2003", "Plan [b] and x");
    open();
    struct Case {
        const char* text;
        Mode mode;
        int fields;
        QList<int> want;
    } cases[] = {
        {"abc", CONTAIN, ALL_FIELDS, {1, 6}},
        {"Late", START_WITH, ALL_FIELDS, {5}},
        {"lATE", START_WITH, ALL_FIELDS, {5}},
        {"abc", END_WITH, ALL_FIELDS, {1, 6}},
        {"shi", END_WITH, ALL_FIELDS, {}},
        {"Coding", MATCH, ALL_FIELDS, {2, 3}},
        {"Cod", MATCH, ALL_FIELDS, {}},
        {"C*g", MATCH, ACTIVITIES, {2, 3}},
        // A star typed in Start with still stands for any run of characters.
        {"a*b", START_WITH, ALL_FIELDS, {5}},
        {"O'Brien", CONTAIN, ALL_FIELDS, {2}},
        {"[*]star", CONTAIN, DETAILS, {3}},
        {"[#]#", CONTAIN, DETAILS, {7}},
        {"##", END_WITH, ALL_FIELDS, {7}},
        {"#7", CONTAIN, DETAILS, {}},
        // A "[" that nothing closes is the character itself, before and after a closed set.
        {"[draft", CONTAIN, DETAILS, {bracket}},
        {"Plan [", START_WITH, DETAILS, {bracket, closed}},
        {"[pq]lan [d", START_WITH, DETAILS, {bracket}},
        {"[b] and", CONTAIN, DETAILS, {}},
        {"[", CONTAIN, ALL_FIELDS, {bracket, closed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 in mode %2").arg(c.text).arg(int(c.mode)).toStdString());
        search(c.text, c.mode, c.fields);
        EXPECT_EQ(sorted(ids()), c.want);
        EXPECT_EQ(found(), QString("SESSIONS FOUND = %1").arg(c.want.size()));
    }
    EXPECT_TRUE(session->frames().isEmpty()) << session->errors().procedures().join(',').toStdString();
}

TEST_F(Search, FieldChoicesDecideWhereTheTextIsLookedFor)
{
    const int orphan = addSession("1/8/2003", "orphan work");
    open();
    struct Case {
        int fields;
        QList<int> want;
    } cases[] = {
        {PROJECTS, {1, 3, 5}}, // Alpha and alphabet
        {ACTIVITIES, {}},
        {DETAILS, {}},
        {PROJECTS | DETAILS, {1, 3, 5}},
        // No field chosen: the text is ignored.
        {0, {1, 2, 3, 4, 5, 6, 7, 8, orphan}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        search("alpha", CONTAIN, c.fields);
        EXPECT_EQ(sorted(ids()), c.want);
    }
    // A session without project or activity is found through its details and lists empty names.
    search("orphan", CONTAIN, ALL_FIELDS);
    ASSERT_EQ(ids(), QList<int>{orphan});
    EXPECT_EQ(list->textMatrix(1, 5), "");
    EXPECT_EQ(list->textMatrix(1, 6), "");
    EXPECT_EQ(list->textMatrix(2, 0).trimmed(), "orphan work");
}

TEST_F(Search, DateRangesAndTheListNewestDayFirst)
{
    open();
    fields(0);
    struct Case {
        QDate from, to;
        QList<int> want;
    } cases[] = {
        {QDate(2003, 3, 1), QDate(2003, 3, 31), {1, 2, 3, 4, 7, 8}},
        {QDate(2003, 3, 6), QDate(2003, 3, 6), {4, 8}},
        // Given backwards, the range is searched the right way round.
        {QDate(2003, 3, 31), QDate(2003, 3, 1), {1, 2, 3, 4, 7, 8}},
        {QDate(2004, 1, 1), QDate(2004, 12, 31), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        range(c.from, c.to);
        search("x", CONTAIN, 0);
        EXPECT_EQ(sorted(ids()), c.want);
    }
    range(QDate(2003, 3, 1), QDate(2003, 3, 31));
    search("abc");
    EXPECT_EQ(ids(), QList<int>{1});
    // All Dates ignores whatever the pickers hold.
    allDates();
    search("abc");
    EXPECT_EQ(sorted(ids()), (QList<int>{1, 6}));
    search("x", CONTAIN, 0);
    const QList<int> all = ids();
    ASSERT_EQ(all.size(), 8);
    EXPECT_EQ(all.first(), 7); // 31 March 2003
    EXPECT_EQ(all.last(), 6);  // 30 December 2002
    EXPECT_EQ(sorted(all.mid(1, 2)), (QList<int>{4, 8}));
}

TEST_F(Search, CountAndTotalInBothDurationFormats)
{
    open();
    search("abc");
    EXPECT_EQ(found(), "SESSIONS FOUND = 2");
    EXPECT_EQ(total(), qvtest::inLocale("HOURS = 8.00"));
    EXPECT_EQ(list->textMatrix(1, 3), qvtest::inLocale("1.00")); // session 1, 5 March 2003, shown first
    search("nothing like it");
    EXPECT_EQ(found(), "SESSIONS FOUND = 0");
    EXPECT_EQ(total(), qvtest::inLocale("HOURS = 0.00"));
    EXPECT_EQ(list->rows(), 1);

    // Hours and minutes: the list is formatted when the page is set up.
    page->ClosePage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete host;
    host = nullptr;
    pageHost->page = nullptr; // the page and its host hold each other until one lets go
    session->setDurationFormat(2);
    open();
    search("O'Brien");
    EXPECT_EQ(total(), "DURATION = 02:15");
    EXPECT_EQ(list->textMatrix(1, 4), "02:15");
    search("Half minute");
    EXPECT_EQ(list->textMatrix(1, 4), "00:52"); // 52.5 minutes round to even
}

TEST_F(Search, ASessionWithoutHoursShowsNoHoursAndAddsNoneToTheTotal)
{
    const int id = addSession("3/7/2003", "abc without hours");
    db->ExecuteSQL(QString("UPDATE SESSION SET HOURS = Null WHERE SESSIONID = %1").arg(id));
    open();
    search("abc");
    EXPECT_EQ(found(), "SESSIONS FOUND = 3");
    EXPECT_EQ(total(), qvtest::inLocale("HOURS = 8.00"));
    ASSERT_EQ(ids().value(0), id); // the newest day
    EXPECT_EQ(list->textMatrix(1, 3), "");
    EXPECT_EQ(list->textMatrix(3, 3), qvtest::inLocale("1.00"));
}

// ---------------------------------------------------------------- the session panel

TEST_F(Search, TheSelectedResultGoesToThePanelWithThePreviousEnd)
{
    open();
    EXPECT_EQ(refreshes().value(0), "-1|none|1||15");
    search("Design", MATCH, ACTIVITIES); // sessions 7 (31 March), 8 (6 March), 1 (5 March)
    ASSERT_EQ(ids(), (QList<int>{7, 8, 1}));
    clickRecord(2);
    EXPECT_EQ(refreshes().last(), "1|2003-03-05|3|10:52|10");
    clickRecord(0);
    EXPECT_EQ(refreshes().last(), "7|2003-03-31|1||10");
    EXPECT_TRUE(panelButton("cmdEdit")->isEnabled());
    EXPECT_TRUE(panelButton("cmdDelete")->isEnabled());
    // Where the list writes its dates in the locale's own digits the day is still the session's.
    for (const char* name : {"ar_EG", "fa_IR", "ko_KR"}) {
        SCOPED_TRACE(name);
        qvtest::LocaleScope locale{QLocale(QString::fromLatin1(name))};
        search("Design", MATCH, ACTIVITIES);
        clickRecord(2);
        EXPECT_EQ(refreshes().last(), "1|2003-03-05|3|10:52|10");
    }

    // A search that finds nothing leaves the panel empty and shut.
    search("no such thing");
    EXPECT_TRUE(refreshes().last().startsWith("-1|none|"));
    EXPECT_FALSE(panelButton("cmdEdit")->isEnabled());
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(Search, EditingAFoundSessionLocksThePageAndRunsTheSearchAgain)
{
    open();
    search("abc");
    ASSERT_EQ(ids(), (QList<int>{1, 6}));
    clickRecord(0);
    QTest::mouseClick(panelButton("cmdEdit"), Qt::LeftButton);
    EXPECT_FALSE(usable());
    QTest::mouseClick(panelButton("cmdCancel"), Qt::LeftButton);
    EXPECT_TRUE(usable());
    EXPECT_EQ(pageHost->refreshes, 0);

    // Saved so that it no longer matches: it drops out of the list on the re-run.
    QTest::mouseClick(panelButton("cmdEdit"), Qt::LeftButton);
    auto* details = panel->findChild<QLineEdit*>("txtDetails");
    details->clear();
    QTest::keyClicks(details, "Planning done");
    QTest::mouseClick(panelButton("cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(usable());
    EXPECT_EQ(ids(), QList<int>{6});
    EXPECT_EQ(found(), "SESSIONS FOUND = 1");
    EXPECT_EQ(total(), qvtest::inLocale("HOURS = 7.00"));
    EXPECT_EQ(pageHost->refreshes, 1);

    // The re-run keeps the last text but reads the field choices as they stand now.
    fields(PROJECTS);
    clickRecord(0);
    QTest::mouseClick(panelButton("cmdEdit"), Qt::LeftButton);
    QTest::mouseClick(panelButton("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(ids(), QList<int>{});
    EXPECT_EQ(pageHost->refreshes, 2);
    EXPECT_TRUE(session->frames().isEmpty()) << session->errors().procedures().join(',').toStdString();
}

TEST_F(Search, DeletingTheShownSessionDropsItFromTheList)
{
    open();
    search("Design", MATCH, ACTIVITIES);
    clickRecord(1);
    QTest::mouseClick(panelButton("cmdDelete"), Qt::LeftButton);
    EXPECT_EQ(ids(), (QList<int>{7, 1}));
    EXPECT_EQ(found(), "SESSIONS FOUND = 2");
    EXPECT_EQ(total(), qvtest::inLocale("HOURS = 1.33"));
    EXPECT_EQ(pageHost->refreshes, 1);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION WHERE SESSIONID = 8"), "0");
}

TEST_F(Search, AFailedSearchIsReportedAndLeavesTheLabels)
{
    open();
    search("abc");
    db->ExecuteSQL("DROP TABLE ACTIVITY");
    search("abc");
    EXPECT_EQ(found(), "SESSIONS FOUND = 2");
    ASSERT_FALSE(session->frames().isEmpty());
    EXPECT_EQ(session->frames().last().procedure, "oSearch_StartSearching");
    EXPECT_EQ(session->frames().last().raiseType, 1);
    EXPECT_TRUE(session->errors().procedures().contains("BrowserListSQL") ||
                session->errors().procedures().contains("IQuorvaleBrowser_Requery"));
    // The button is ready for the next click.
    EXPECT_TRUE(searchButton()->isEnabled());
}

// ---------------------------------------------------------------- layout and export

TEST_F(Search, TheBarShowsAndHidesTheSessionPanel)
{
    open();
    QWidget* results = find<QWidget>("picPanel_2");
    QWidget* detail = find<QWidget>("picPanel_3");
    auto* reveal = find<ui::CommandButtonX>("cmdHideShowDetails_1");
    auto* hide = find<ui::CommandButtonX>("cmdHideShowDetails_0");
    EXPECT_EQ(reveal->toolTipText(), "Click to reveal the Session Detail panel...");
    EXPECT_EQ(reveal->caption(), "     Session Details");
    const int tall = results->height();
    EXPECT_GE(detail->y(), window->height());

    QTest::mouseClick(reveal, Qt::LeftButton);
    EXPECT_LT(detail->geometry().bottom(), window->height());
    EXPECT_EQ(results->height(), tall - detail->height());
    EXPECT_EQ(panel->size(), detail->size());
    // The hide button, with its own tip, lies in front now.
    EXPECT_EQ(window->findChild<QWidget*>("picPanel_1")->childAt(5, 5), hide);
    QTest::mouseClick(hide, Qt::LeftButton);
    EXPECT_EQ(results->height(), tall);
    EXPECT_GE(detail->y(), window->height());
}

TEST_F(Search, ThePageCoversWhatLiesBehindIt)
{
    open();
    // Another page behind this one, as in the main window.
    auto* behind = new QWidget(host);
    behind->setGeometry(host->rect());
    behind->setAutoFillBackground(true);
    QPalette red = behind->palette();
    red.setColor(QPalette::Window, Qt::red);
    behind->setPalette(red);
    behind->show();
    behind->lower();
    QWidget* results = find<QWidget>("picPanel_2");
    QWidget* bar = find<QWidget>("picPanel_1");
    QWidget* criteria = find<QWidget>("picPanel_0");
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        if (shown)
            QTest::mouseClick(find<ui::CommandButtonX>("cmdHideShowDetails_1"), Qt::LeftButton);
        const QImage image = host->grab().toImage();
        // The gaps between the panels: above the bar, left of the list, below the page's panels.
        const QPoint gaps[] = {{results->x() + 10, (results->geometry().bottom() + bar->y()) / 2 + 1},
                               {(criteria->geometry().right() + results->x()) / 2 + 1, results->y() + 10},
                               {bar->x() + 10, window->height() - 1}};
        for (QPoint gap : gaps)
            EXPECT_NE(image.pixelColor(window->mapTo(host, gap)), QColor(Qt::red)) << gap.x() << "," << gap.y();
    }
}

TEST_F(Search, TheDatePickersShowTheirDatesWhole)
{
    open();
    for (const char* name : {"dtRange_0", "dtRange_1"}) {
        auto* picker = find<ui::DatePicker>(name);
        EXPECT_EQ(qvtest::shownRect(picker), picker->rect()) << name;
        auto* edit = picker->findChild<QLineEdit*>();
        int widest = 0;
        for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1)) {
            picker->setValue(d);
            widest = std::max(widest, edit->fontMetrics().horizontalAdvance(edit->text()));
        }
        // With the box's side margins and its cursor.
        EXPECT_LE(widest + 5, edit->contentsRect().width()) << name;
    }
}

TEST_F(Search, ADayTypedIntoTheFromBoxAfterAClickIsSearchedFrom)
{
    open();
    fields(0);
    range(QDate(2003, 3, 15), QDate(2003, 3, 31));
    search("x", CONTAIN, 0);
    EXPECT_EQ(ids(), QList<int>{7});
    auto* from = find<ui::DatePicker>("dtRange_0");
    qvtest::clickIntoText(from->findChild<QLineEdit*>(), "15");
    QTest::keyClicks(from, "5");
    EXPECT_EQ(from->date(), QDate(2003, 3, 5));
    search("x", CONTAIN, 0);
    EXPECT_EQ(sorted(ids()), (QList<int>{1, 2, 3, 4, 7, 8}));
}

TEST_F(Search, TheExportFollowsTheCriteriaAsTheyStand)
{
    open();
    auto exports = page.as<IQuorvaleExports>();
    ASSERT_TRUE(exports);
    EXPECT_EQ(exports->ExportMenu(), QStringList{"Search Results"});
    EXPECT_EQ(exports->ExportSQL(2), "");
    // Before any search: the SQL of the criteria shown (an empty text in Contain: '**').
    EXPECT_EQ(rowsOf(exports->ExportSQL(1)), 8);

    search("abc");
    type("O'Brien");
    const QString sql = exports->ExportSQL(1);
    auto rs = db->CreateRecordset(sql, 5);
    ASSERT_FALSE(rs->isEOF());
    auto f = rs->Fields();
    QStringList names;
    for (int i = 0; i < f->Count(); ++i)
        names << f->Item(i)->FieldName();
    EXPECT_EQ(names.join(','), "Date,Start,End,Break,Duration,Hours,Project,Activity,Details");
    EXPECT_EQ(f->Item("Duration")->Value().toString(), "02:15");
    EXPECT_EQ(f->Item("Project")->Value().toString(), "Beta");
    rs->MoveNext();
    EXPECT_TRUE(rs->isEOF());
}

TEST_F(Search, TranslatedCaptionsMakeSafeExportNames)
{
    session->setSysDB(nullptr);
    connect(com::make<TranslatedSession>(), "SECOND.DAT");
    open();
    search("abc");
    auto rs = db->CreateRecordset(page.as<IQuorvaleExports>()->ExportSQL(1), 5);
    int n = 0;
    for (; !rs->isEOF(); rs->MoveNext())
        ++n;
    EXPECT_EQ(n, 2);
    // Its own brackets go; what is left stays as translated.
    EXPECT_EQ(rs->Fields()->Item(8)->FieldName(), "Notes FROM X; ");
}

// Any text pasted as the criteria runs a search without a fault; a text without wildcards finds
// the session whose details hold it.
TEST_F(Search, AnyPastedCriteriaSearchWithoutAFault)
{
    open();
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        QString stored = text.left(200);
        if (stored.back().isHighSurrogate())
            stored.chop(1);
        const int id = addSession("1/8/2003", db->ParseSQLData(stored));
        auto* box = find<QLineEdit>("txtSearch");
        qvtest::pasteInto(box, stored);
        const QString criteria = box->text();
        mode(CONTAIN);
        fields(DETAILS);
        if (criteria.trimmed().isEmpty())
            continue;
        ASSERT_TRUE(searchButton()->isEnabled());
        QTest::mouseClick(searchButton(), Qt::LeftButton);
        EXPECT_EQ(found(), QString("SESSIONS FOUND = %1").arg(ids().size()));
        static const QRegularExpression wildcards("[\\[*?#]");
        if (stored.contains(criteria) && !criteria.contains(wildcards)) {
            EXPECT_TRUE(ids().contains(id));
        }
        db->ExecuteSQL(QString("DELETE FROM SESSION WHERE SESSIONID = %1").arg(id));
    }
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}

} // namespace

// A range of days some zone's clocks jump on finds the sessions of those days.
TEST_F(Search, RangesOverTheDaysClocksJumpFindTheirSessions)
{
    for (const auto& c : qvtest::zoneCases()) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day.toString("yyyy-MM-dd").toStdString());
        const qvtest::TimeZone zone(c.zone);
        ASSERT_TRUE(qvtest::inForce(c)) << "the zone is not in force";
        auto jet = [](const QDate& d) { return QString("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year()); };
        db->ExecuteSQL("DELETE FROM SESSION WHERE DETAILS = 'zone case'");
        const int before = addSession(jet(c.day.addDays(-1)), "zone case");
        const int on = addSession(jet(c.day), "zone case");
        addSession(jet(c.day.addDays(1)), "zone case");
        open();
        range(c.day, c.day);
        search("zone case");
        EXPECT_EQ(ids(), QList<int>{on});
        range(c.day, c.day.addDays(-1));
        search("zone case");
        EXPECT_EQ(sorted(ids()), (QList<int>{before, on}));
        page->ClosePage();
        page = nullptr;
        pageHost->page = nullptr;
        delete host;
        host = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
