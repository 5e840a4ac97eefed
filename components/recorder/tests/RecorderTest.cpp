// The recorder through its interfaces: its schema patches on a real data file, the page
// supplier, and the day view on real offscreen widgets driven by clicks and keys, with the
// real grid browser, calendar and reminders list and a fixture session panel.
#include "LocaleScope.h"
#include "RecorderFixture.h"
#include "ShownRect.h"
#include "TextFit.h"
#include "vb/DateTime.h"

namespace {

using namespace recordertest;

// ---------------------------------------------------------------- schema

TEST_F(Recorder, TwoPatchesBuildTheMainTablesAndPatchTwoEnablesEverything)
{
    auto g = generator();
    // Asked twice to show that each call builds its own patch objects: different objects, equal
    // SQL.
    auto first = g->SchemaPatches(session);
    auto second = g->SchemaPatches(session);
    ASSERT_EQ(first->Count(), 2);
    EXPECT_EQ(first->Item(1)->Count(), 16);
    EXPECT_EQ(first->Item(2)->Count(), 4);
    EXPECT_FALSE(first->Item(1).sameObject(second->Item(1)));
    EXPECT_EQ(first->Item(1)->Item(16)->SQL(), second->Item(1)->Item(16)->SQL());
    EXPECT_EQ(first->Item(1)->Item(6)->SQL(),
              "CREATE UNIQUE INDEX idxProjectName ON PROJECT (ProjectName ASC) WITH IGNORE NULL");

    // A file that holds patch 1 only, with a disabled project and an inactive activity.
    applyPatch(first->Item(1));
    // Both rows are disabled in the terms of patch 1, the project by a past expiry date and the
    // activity by its Active flag, to give patch 2 something to convert.
    db->ExecuteSQL("INSERT INTO PROJECT (ProjectName, ExpiresOn) VALUES ('Alpha', '2002-01-01')");
    db->ExecuteSQL("INSERT INTO ACTIVITY (ActivityName, Active) VALUES ('Coding', False)");
    applyPatch(first->Item(2));
    auto names = [&](const QString& table) {
        // The names come from the recordset's fields, so the helper also works on an empty table.
        auto rs = db->CreateRecordset("SELECT * FROM " + table, 5);
        auto f = rs->Fields();
        QStringList out;
        for (int i = 0; i < f->Count(); ++i)
            out << f->Item(i)->FieldName();
        return out.join(',');
    };
    EXPECT_EQ(names("PROJECT"), "ProjectID,ProjectName,ProjectDesc,Created,LastUsed,ExpiresOn");
    // Active, which the insert above could still fill, is gone after patch 2.
    EXPECT_EQ(names("ACTIVITY"), "ActivityID,ActivityName,ActivityDesc,LastUsed,ExpiresOn");
    // Alpha went in with an expiry date, so a Null here shows that patch 2 cleared it.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM PROJECT WHERE EXPIRESON IS NULL"), "1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM ACTIVITY WHERE EXPIRESON IS NULL"), "1");
}

TEST_F(Recorder, ANewDataFileReceivesBothPatchesInOneRun)
{
    createTables();
    // One row per extension keeps the number of the last patch applied, here the second of two.
    EXPECT_EQ(cell("SELECT PatchNumber FROM SCHEMAUPDATES WHERE Extension = 'qvRecorder.CServer'"), "2");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION"), "0");
    // A second run applies nothing again.
    createTables();
    EXPECT_EQ(cell("SELECT PatchNumber FROM SCHEMAUPDATES WHERE Extension = 'qvRecorder.CServer'"), "2");
}

TEST_F(Recorder, KeysOfTheMainTables)
{
    createTables();
    db->ExecuteSQL("INSERT INTO RATE_TABLES (TableNumber, StartDate) VALUES (1, #1/1/2002#)");
    db->ExecuteSQL("INSERT INTO RATE_TABLES (TableNumber, StartDate) VALUES (2, #1/1/2003#)");
    db->ExecuteSQL("INSERT INTO PROJECT (ProjectName) VALUES ('Alpha')");
    db->ExecuteSQL("INSERT INTO ACTIVITY (ActivityName) VALUES ('Coding')");
    // The table IDs are not given above: the test counts on a fresh file numbering the two rate
    // tables 1 and 2. This row ties rate A to table 1, which makes the delete below fail.
    db->ExecuteSQL("INSERT INTO RATES (RateCode, RateTableID, DefaultRate) VALUES ('A', 1, True)");
    // The cases run in order on one file, so later ones see rows that earlier ones added. 3022 is
    // Jet's error for a duplicate key, 3200 for deleting a record that others depend on. Two
    // unnamed activities pass because Null is no duplicate, while a project must have a name. Rate
    // A may appear again under table 2, as the key joins code and table. The session with IDs 99,
    // 98 and 97 passes although no such rows exist.
    struct Case {
        const char* sql;
        int error; // 0: accepted; -1: any error
    } cases[] = {
        {"INSERT INTO PROJECT (ProjectName) VALUES ('Alpha')", 3022},
        {"INSERT INTO PROJECT (ProjectDesc) VALUES ('no name')", -1},
        {"INSERT INTO ACTIVITY (ActivityDesc) VALUES ('one')", 0},
        {"INSERT INTO ACTIVITY (ActivityDesc) VALUES ('two')", 0},
        {"INSERT INTO ACTIVITY (ActivityName) VALUES ('Coding')", 3022},
        {"INSERT INTO RATES (RateCode, RateTableID, DefaultRate) VALUES ('A', 1, False)", 3022},
        {"INSERT INTO RATES (RateCode, RateTableID, DefaultRate) VALUES ('A', 2, False)", 0},
        {"DELETE FROM RATE_TABLES WHERE RateTableID = 1", 3200},
        {"INSERT INTO SESSION (DayDate, WeekNo, WeekDay, ProjectID, ActivityID, RateID) "
         "VALUES (#1/2/2003#, '200301', 'THU', 99, 98, 97)",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const int got = qvtest::errorOf([&] { db->ExecuteSQL(c.sql); });
        if (c.error < 0)
            EXPECT_NE(got, 0);
        else
            EXPECT_EQ(got, c.error);
    }
}

// ---------------------------------------------------------------- page supplier

TEST_F(Recorder, SupplierListsOnePageAndMakesANewObjectForNumberOne)
{
    auto supplier = com::CreateObject<IQuorvalePageRefSupplier>(QStringLiteral("qvRecorder.CServer"));
    // The supplier object also answers for the text interface.
    EXPECT_TRUE(supplier.as<IQValeTextSupplier>());
    EXPECT_EQ(supplier->QuorvalePages(session), QStringList{"Session Recorder;qvRecorder;1"});
    // Page numbers start at 1; any other number tried here gives a null object and no error.
    for (int32_t n : {0, 2, -1})
        EXPECT_FALSE(supplier->GetQuorvalePageObject(session, n)) << n;
    auto a = supplier->GetQuorvalePageObject(session, 1);
    auto b = supplier->GetQuorvalePageObject(session, 1);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a.sameObject(b));
    EXPECT_FALSE(a->IsModal());
    a->SetupPageWithEvents(nullptr);
    EXPECT_EQ(a->Caption(), "Recorder");
    // The first data file is detached before a second session, with its own translations, takes
    // over.
    session->setSysDB(nullptr);
    connect(com::make<TranslatedSession>(), "SECOND.DAT");
    // Handing the new session to the supplier is enough to switch translations. Page a was made
    // under the first session and still gives the new caption, in proper case.
    supplier->QuorvalePages(session);
    EXPECT_EQ(a->Caption(), "Session Recorder");
}

TEST_F(Recorder, ClosedPageMakesAFreshWindowWhenAskedAgain)
{
    createTables();
    open();
    // A guarded pointer, so the test can see whether the window was really deleted and not just
    // hidden.
    QPointer<QWidget> first = window;
    page->ClosePage();
    // A deferred delete normally waits for the event loop, which doesn't run here, so it is
    // carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    QWidget* second = page->PageHandle();
    ASSERT_NE(second, nullptr);
    // The panels exist as soon as the window is loaded, before SetupPage fills them.
    EXPECT_NE(second->findChild<QWidget*>("picPanel_3"), nullptr);
    // The fixture's pointer still names the window deleted above and must not be used again.
    window = nullptr;
}

// ---------------------------------------------------------------- day view

TEST_F(Recorder, PickedDayListsItsSessionsAndPassesTheSelectionToThePanel)
{
    createTables();
    const int32_t a = addSession(other, "09:00", "10:30", "1.5");
    const int32_t b = addSession(other, "11:00", "12:00", "1");
    open();
    // Today first: only the add-new record, shown as a new session 1.
    EXPECT_EQ(records().size(), 1);
    // The panel's record of a refresh reads session ID, day, place in the list and end time of the
    // record before. The add-new record has ID -1, and the first place has no end time to hand
    // over.
    EXPECT_EQ(lastRefresh(), QString("-1|%1|1|").arg(today.toString(Qt::ISODate)));

    pickDay(other.day());
    const QString day = other.toString(Qt::ISODate);
    EXPECT_EQ(records(),
              (QStringList{qvtest::inLocale("09:00-10:30 |1.50"), qvtest::inLocale("11:00-12:00 |1.00"), "- |"}));
    EXPECT_EQ(lastRefresh(), QString("%1|%2|1|").arg(a).arg(day));
    clickRecord(2);
    // Record 2 counts from zero, so it is the add-new record in place 3, and the session before it
    // ends at 12:00.
    EXPECT_EQ(lastRefresh(), QString("-1|%1|3|12:00").arg(day));
    clickRecord(1);
    // A stored session gets the end of its predecessor too: b is second, after a session that ends
    // at 10:30.
    EXPECT_EQ(lastRefresh(), QString("%1|%2|2|10:30").arg(b).arg(day));
    EXPECT_EQ(total(), qvtest::inLocale("Total Hours = 2.50"));
    // The calendar cell shows the same 1.5 + 1 hours as the header, but with one decimal.
    EXPECT_EQ(dayText(other.day()), qvtest::inLocale("2.5"));
    EXPECT_EQ(dateHeader().count(vb::Format(QVariant(vb::wallDate(other, QTime())), "dddd")), 1);
    // The date half of the header is highlighted only on today.
    auto* dateShape = window->findChild<QWidget*>("Shape1_0");
    // The picked day is never today, so the shape stays white; on today it takes the highlight
    // colour that the fixture set in the session.
    EXPECT_EQ(vb::fromQColor(dateShape->palette().color(QPalette::Window)), 0x00FFFFFF);
    pickDay(today.day());
    EXPECT_EQ(vb::fromQColor(dateShape->palette().color(QPalette::Window)), 0x00FF8080);

    // A second set-up creates nothing new.
    QWidget* listWindow = list;
    page->SetupPage();
    EXPECT_EQ(window->findChild<QWidget*>("picPanel_2")->findChild<FlexGrid*>(), listWindow);
    EXPECT_EQ(window->findChildren<QWidget*>("fxSessionPanel").size(), 1);
}

TEST_F(Recorder, DurationFormatsOfTheListHeaderAndCalendar)
{
    createTables();
    addSession(other, "08:00", "11:00", "3");
    addSession(other, "12:00", "16:30", "4.5");
    // Hours without a value, 59.5 minutes and a negative quarter: 0, carried, and signed.
    addSession(third, "08:00", "08:00", "Null");
    // 0.9916667 hours are 59.5 minutes. As hours they show 0.99; as a duration they round to 60
    // minutes, which must carry to 01:00 and not read 00:60.
    addSession(third, "09:00", "10:00", "0.9916667");
    addSession(third, "11:00", "11:00", "-0.25");
    // Format 1 fills column 3 with decimal hours, format 2 fills column 4 with hours and minutes.
    // 3 + 4.5 hours therefore read 7.50 or 07:30, while the calendar cell keeps 7.5 in both.
    struct Case {
        int format;
        const char* heading;
        const char* total;
        const char* durations;
    } cases[] = {
        {1, "====", "Total Hours = 7.50", "0.00|0.99|-0.25"},
        {2, "====", "Total Duration = 07:30", "00:00|01:00|-00:15"},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        session->setDurationFormat(c.format);
        // The changed format reaches the list's columns only through a refresh.
        page->Refresh();
        pickDay(other.day());
        EXPECT_EQ(total(), qvtest::inLocale(c.total));
        EXPECT_EQ(dayText(other.day()), qvtest::inLocale("7.5"));
        EXPECT_EQ(list->textMatrix(0, c.format == 1 ? 3 : 4), c.heading);
        pickDay(third.day());
        QStringList shown;
        // A record takes two grid rows below the heading, so the three records start at rows 1, 3
        // and 5.
        for (int k = 0; k < 3; ++k)
            shown << list->textMatrix(1 + 2 * k, c.format == 1 ? 3 : 4);
        EXPECT_EQ(shown.join('|'), qvtest::inLocale(c.durations));
    }
}

TEST_F(Recorder, BookingEditingAndDeletingThroughThePanel)
{
    createTables();
    open();
    pickDay(other.day());
    // A double click on the add-new record starts a new session; the day stays fixed meanwhile.
    clickRecord(0, true);
    // The calendar and the list are disabled while the panel edits, so neither the day nor the
    // selection can change under the open session.
    EXPECT_FALSE(editable());
    type("txtStart", "09:00");
    type("txtEnd", "11:30");
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(editable());
    EXPECT_EQ(records(), (QStringList{qvtest::inLocale("09:00-11:30 |2.50"), "- |"}));
    EXPECT_EQ(total(), qvtest::inLocale("Total Hours = 2.50"));
    EXPECT_EQ(dayText(other.day()), qvtest::inLocale("2.5"));

    // The panel's own New: the add-new record is highlighted and the panel pointed at it once,
    // not again from inside the list's selection event.
    QTest::mouseClick(button("cmdNew"), Qt::LeftButton);
    EXPECT_EQ(panel->property("refreshesDuringStart").toInt(), 1);
    // The new session is offered as number 2, after the one that ends at 11:30.
    EXPECT_EQ(lastRefresh(), QString("-1|%1|2|11:30").arg(other.toString(Qt::ISODate)));
    int r1, c1, r2, c2;
    list->getSelection(r1, c1, r2, c2);
    // Row 3 is the first row of the second record, 1 + 2 * 1, here the add-new record.
    EXPECT_EQ(r1, 3);
    type("txtStart", "13:00");
    type("txtEnd", "14:00");
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(records(),
              (QStringList{qvtest::inLocale("09:00-11:30 |2.50"), qvtest::inLocale("13:00-14:00 |1.00"), "- |"}));
    EXPECT_EQ(dayText(other.day()), qvtest::inLocale("3.5"));

    // Editing the first: only its record is read again.
    clickRecord(0);
    // The single click before it puts the session into the panel; the double click then opens that
    // session for editing.
    clickRecord(0, true);
    type("txtEnd", "12:00");
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(records().value(0), qvtest::inLocale("09:00-12:00 |3.00"));
    // The first session grew from 2.5 to 3 hours and the second still has 1, so the total must be
    // worked out again although only one record was read.
    EXPECT_EQ(total(), qvtest::inLocale("Total Hours = 4.00"));
    EXPECT_EQ(dayText(other.day()), qvtest::inLocale("4.0"));

    // Delete (and Backspace) ask the panel to delete the shown session.
    clickRecord(1);
    // A simulated key goes straight to the widget named and isn't passed on to its focus proxy, so
    // the proxy is addressed where there is one.
    QTest::keyClick(list->focusProxy() ? list->focusProxy() : list, Qt::Key_Delete);
    EXPECT_EQ(records(), (QStringList{qvtest::inLocale("09:00-12:00 |3.00"), "- |"}));
    EXPECT_EQ(dayText(other.day()), qvtest::inLocale("3.0"));
    clickRecord(0);
    // Shift held down doesn't keep Backspace from deleting.
    QTest::keyClick(list->focusProxy() ? list->focusProxy() : list, Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_EQ(records(), QStringList{"- |"});
    // A day without sessions gets an empty cell, not 0.0, while the header still states a total of
    // 0.00.
    EXPECT_EQ(dayText(other.day()), "");
    EXPECT_EQ(total(), qvtest::inLocale("Total Hours = 0.00"));
}

TEST_F(Recorder, SessionSavedOnAnotherDayMovesTheCalendarThere)
{
    createTables();
    open();
    pickDay(other.day());
    // Tells the fixture panel to store the session under this day instead of the one picked.
    panel->setProperty("saveDay", third);
    clickRecord(0, true);
    type("txtStart", "08:00");
    type("txtEnd", "09:00");
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    // The list now shows the day the session was saved on, without a click in the calendar.
    EXPECT_EQ(records(), (QStringList{qvtest::inLocale("08:00-09:00 |1.00"), "- |"}));
    EXPECT_EQ(dayText(third.day()), qvtest::inLocale("1.0"));
    EXPECT_TRUE(lastRefresh().contains(third.toString(Qt::ISODate)));
}

TEST_F(Recorder, AFailedStartOfAnEditLeavesTheDayUsable)
{
    createTables();
    open();
    // Makes the fixture panel fail as it begins an edit.
    panel->setProperty("failStart", true);
    clickRecord(0, true);
    // A failed start must undo what it began: calendar and list are enabled again and no
    // transaction stays open.
    EXPECT_TRUE(editable());
    EXPECT_EQ(db->ActiveTransactions(), 0);
    ASSERT_FALSE(session->frames().isEmpty());
    // The last frame belongs to the list's event handler, so the error went no further up than
    // that.
    EXPECT_EQ(session->frames().last().procedure, "IQuorvaleBrowserEvents_DblClick");
    EXPECT_EQ(session->frames().last().raiseType, 1);
}

TEST_F(Recorder, HeaderNamesTheWeekdayOnceWhateverTheLongDate)
{
    // One locale whose long date names the weekday and one whose long date does not.
    QLocale plain = QLocale::c();
    // The C locale marks "none found": the search takes the first locale whose long date lacks the
    // full weekday name, and the assertion below stops the test if there is none.
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
        if (!l.dateFormat(QLocale::LongFormat).contains("dddd")) {
            plain = l;
            break;
        }
    ASSERT_NE(plain, QLocale::c());
    createTables();
    open();
    // Puts the default locale back when the test ends, so later tests aren't affected.
    qvtest::LocaleScope keepLocale;
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates), plain}) {
        SCOPED_TRACE(l.name().toStdString());
        QLocale::setDefault(l);
        // In the second round the other day is already selected. Moving away first makes the next
        // pick a real change, which writes the header anew in the current locale.
        pickDay(third.day());
        pickDay(other.day());
        const QString longDate = l.toString(other, QLocale::LongFormat);
        const QString weekday = l.dayName(other.dayOfWeek());
        // The weekday is put in front only where the long date doesn't name it already.
        EXPECT_EQ(dateHeader(), longDate.contains(weekday) ? longDate : weekday + ", " + longDate);
    }
}

TEST_F(Recorder, HeaderStaysInsideTheWindowAndItsTextsFit)
{
    createTables();
    open();
    pickDay(third.day());
    auto* header = window->findChild<QWidget*>("picPanel_5");
    for (int width : {661, 796, 1000}) {
        SCOPED_TRACE(width);
        window->resize(width, 600);
        // Lets the resize and the layout it causes take effect before anything is measured.
        QApplication::processEvents();
        // Across (its top lies above the window by design).
        EXPECT_EQ(qvtest::shownRect(header).width(), header->width());
        // The header must not reach past the right edge of the list, give or take two pixels; both
        // edges are compared in the window's coordinates.
        EXPECT_LE(header->geometry().right(), list->mapTo(window, list->rect().bottomRight()).x() + 2);
        for (const char* name : {"lblDate", "lblTotal", "Shape1_0", "Shape1_1"}) {
            auto* w = header->findChild<QWidget*>(name);
            EXPECT_TRUE(header->rect().contains(w->geometry())) << name;
            if (auto* l = qobject_cast<QLabel*>(w)) {
                // Measures the text in the label's own font against the part of the label that is
                // visible, so clipping by a parent counts as well.
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), qvtest::shownRect(l).width()) << name;
            }
        }
        EXPECT_EQ(qvtest::textFitReport(window), "");
    }
}

TEST_F(Recorder, AFailingDayReadEndsItsChainAndTheDayViewStaysUp)
{
    createTables();
    open();
    // Without its table the next read of a day must fail.
    db->ExecuteSQL("DROP TABLE SESSION");
    // Drops the frames left by opening the page, so the list below holds only those of this pick.
    session->errors().clearFrames();
    pickDay(other.day());
    const QStringList procedures = session->errors().procedures();
    ASSERT_FALSE(procedures.isEmpty());
    EXPECT_TRUE(procedures.contains("RefreshBrowser")) << procedures.join(',').toStdString();
    // The error passes from RefreshBrowser up to the calendar's event handler and ends there, not
    // in the calendar that raised the event.
    EXPECT_EQ(procedures.last(), "oCalendar_DateChanged");
    EXPECT_EQ(session->frames().last().raiseType, 1);
    EXPECT_TRUE(editable());
}

TEST_F(Recorder, ExportsOfTheDayWeekMonthYearAllAndReminders)
{
    createTables();
    addSession(other, "09:00", "10:00", "1");
    addSession(third, "09:00", "10:00", "1");
    // Together the four sessions tell the periods apart: two in this month on different days, one
    // a month ago and one a year ago.
    addSession(today.addMonths(-1), "09:00", "10:00", "1");
    addSession(today.addYears(-1), "09:00", "10:00", "1");
    open();
    pickDay(other.day());
    auto x = exports();
    const QStringList menu = x->ExportMenu();
    QStringList expected{"Daily Sessions List", "Weekly Sessions List", "Monthly Sessions List", "Annual Sessions List",
                         "All Sessions"};
    if (withReminders())
        expected << "-"
                 << "Reminders List";
    EXPECT_EQ(menu, expected);
    EXPECT_EQ(rowsOf(x->ExportSQL(1)), 1);
    EXPECT_EQ(rowsOf(x->ExportSQL(3)), 2);
    // In January the session of a month ago falls into last year, so the year holds 2; in other
    // months it holds 3.
    EXPECT_EQ(rowsOf(x->ExportSQL(4)), today.month() == 1 ? 2 : 3);
    EXPECT_EQ(rowsOf(x->ExportSQL(5)), 4);
    // Menu positions count from 1, and 0 is treated as All Sessions.
    EXPECT_EQ(x->ExportSQL(0), x->ExportSQL(5));
    // Position 6 is the separator when reminders are there and past the end when they aren't;
    // either way there is nothing to export.
    EXPECT_EQ(x->ExportSQL(6), "");
    EXPECT_EQ(x->ExportSQL(8), "");
    if (withReminders()) {
        db->ExecuteSQL("INSERT INTO REMINDERS (Reminder, CreatedOn) VALUES ('Call', Now())");
        // The reminders come after the separator, hence 7 and not 6.
        EXPECT_EQ(rowsOf(x->ExportSQL(7)), 1);
    } else {
        EXPECT_EQ(x->ExportSQL(7), "");
    }
    // The week: the calendar's week key against what the sessions store.
    db->ExecuteSQL("UPDATE SESSION SET WEEKNO = '" +
                   cell("SELECT WEEKNO FROM SESSION WHERE DAYDATE = " + jetDate(other)) + "'");
    const QString week = x->ExportSQL(2);
    // Week numbers are stored as text, so the key has to stand in quotes.
    EXPECT_TRUE(week.contains(" WHERE SL.WEEKNO = '")) << week.toStdString();
    auto rs = db->CreateRecordset(x->ExportSQL(1), 5);
    auto f = rs->Fields();
    QStringList names;
    for (int i = 0; i < f->Count(); ++i)
        names << f->Item(i)->FieldName();
    EXPECT_EQ(names.join('|'), "Date|Start|End|Break|Duration|Hours|Rate|Project|Activity|Details");
    // Field 4 is Duration, counted from zero: the session from 09:00 to 10:00 with 1 hour exports
    // as 01:00.
    EXPECT_EQ(f->Item(4)->Value().toString(), "01:00");
}

TEST_F(Recorder, TranslatedCaptionsStayColumnNames)
{
    // The first data file is let go by the session and by the fixture before the second one is
    // opened.
    session->setSysDB(nullptr);
    db = nullptr;
    connect(com::make<TranslatedSession>(), "SECOND.DAT");
    createTables();
    addSession(other, "09:00", "10:00", "1");
    open();
    pickDay(other.day());
    // The translation of "Start" holds brackets and a piece of SQL. Used as it is for a column
    // name it would close the name early and break the query.
    auto rs = db->CreateRecordset(exports()->ExportSQL(1), 5);
    // Ten columns, as with plain captions, and a row to read show that the caption stayed inside
    // one column name.
    EXPECT_EQ(rs->Fields()->Count(), 10);
    EXPECT_FALSE(rs->isEOF());
}

} // namespace
