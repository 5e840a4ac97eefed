// The session store on a real data file of the system's schema and seed rows.
#include "CSession.h"
#include "mSessionHandler.h"

#include "ComponentSession.h"

#include "ComErrors.h"
#include "SessionsFixture.h"
#include "SystemSchema.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "vb/DateTime.h"
#include "wbnDatabase.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

using qvSessions::CSession;
using qvSessions::SaveSession;

namespace {

// SaveSession answers in three ways, and the tests rely on the difference: an empty string when
// the session was stored, a message such as these when it was refused, and a raised error when it
// failed. The message is compared in full, with its line end.
const QString OVERLAP = "This Session overlaps with one or more existing Sessions.\n";
const QString EMPTY = "Please complete at least one field!";

QDateTime dayOf(int y, int m, int d)
{
    return vb::wallDate(QDate(y, m, d), QTime(0, 0));
}

// Builds a session that is not stored yet: no id is set, so it keeps -1 and a save inserts it. The
// caller owns the record and adds the fields its test is about.
std::unique_ptr<CSession> record(const QDateTime& day, const QString& start, const QString& end,
                                 const QString& pause = QString())
{
    auto s = std::make_unique<CSession>();
    s->setDayDate(day);
    s->setStartTime(start);
    s->setEndTime(end);
    s->setBreak(pause);
    return s;
}

class SessionStore : public qvsessionstest::DataFileTest {
protected:
    // The seeded data file holds 8 sessions. The tests count against that number: 8 means nothing
    // was added, and the first new row gets id 9.
    int sessions() { return cell("SELECT COUNT(*) FROM SESSION").toInt(); }
    // Writes the row straight into the table, past the checks of SaveSession, so a test can have
    // rows that overlap, lack a time or hold an unreadable one. Week and weekday are fixed to
    // those of 7 March 2003, the day the tests pass in.
    void store(const QString& day, const QString& start, const QString& end)
    {
        db->ExecuteSQL(
            QStringLiteral("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, StartTime, EndTime) VALUES (#%1#, "
                           "'200310', 'FRI', '%2', '%3')")
                .arg(day, start, end));
    }
};

TEST_F(SessionStore, AnEmptyRecordIsRefusedAndNothingIsWritten)
{
    // The break is a blank and a rate is set, yet the record still counts as empty: neither of
    // them is a field that makes a session worth storing.
    auto s = record(dayOf(2003, 3, 7), "", "", " ");
    s->setRateID(3);
    EXPECT_EQ(SaveSession(*s, s->DayDate()), EMPTY);
    EXPECT_EQ(sessions(), 8);
    EXPECT_EQ(s->SessionID(), -1);
}

TEST_F(SessionStore, OverlapsAreFoundOnTheMinuteMap)
{
    // A session takes its minutes from the start up to but not including the end. 09:00 to 10:00
    // is minutes 540 to 599, so one starting at 10:00 fits and one starting at 09:59 does not. An
    // end of 00:00 means midnight, so 22:00 to 00:00 includes minute 1439, and 00:00 to 00:00
    // takes the whole day.
    const struct {
        std::vector<std::pair<const char*, const char*>> stored;
        const char* start;
        const char* end;
        bool overlaps;
    } cases[] = {
        {{{"09:00", "10:00"}}, "10:00", "11:00", false},
        {{{"09:00", "10:00"}}, "08:00", "09:00", false},
        {{{"09:00", "10:00"}}, "09:59", "11:00", true},
        {{{"09:00", "10:00"}}, "08:00", "09:01", true},
        {{{"09:00", "10:00"}}, "08:00", "12:00", true},
        {{{"22:00", "00:00"}}, "23:59", "00:00", true},
        {{{"22:00", "00:00"}}, "21:00", "22:00", false},
        {{{"00:00", "00:00"}}, "12:00", "12:01", true},
        {{{"00:00", "00:00"}}, "00:00", "00:01", true},
        // A stored row that runs past midnight: its part of this day counts, and no later
        // save of the day fails on it.
        {{{"22:00", "02:00"}}, "23:00", "23:30", true},
        {{{"22:00", "02:00"}}, "01:00", "03:00", false},
        {{{"22:00", "02:00"}}, "21:00", "22:00", false},
        {{{"22:00", "22:00"}}, "10:00", "11:00", false},
        // The session being saved that runs past midnight is tested up to midnight.
        {{{"09:00", "10:00"}}, "23:00", "01:00", false},
        {{{"23:30", "00:00"}}, "23:00", "01:00", true},
        // Rows without both times book nothing; a session without both times is not tested.
        {{{"", "10:00"}, {"09:00", ""}}, "09:00", "11:00", false},
        {{{"09:00", "10:00"}}, "09:00", "", false},
        {{{"09:00", "10:00"}}, "", "09:30", false},
        {{{"08:00", "09:00"}, {"09:30", "10:00"}}, "09:00", "09:30", false},
        {{{"08:00", "09:00"}, {"09:30", "10:00"}}, "09:00", "09:31", true},
        // Times stored in another form than "hh:mm" are read as times too.
        {{{"9:00", "9:45 "}}, "09:44", "11:00", true},
        {{{"9:00", "9:45 "}}, "09:45", "11:00", false},
    };
    for (const auto& c : cases) {
        // Clears the stored rows of the previous case and also the session it may have saved,
        // which would otherwise count as an overlap here.
        db->ExecuteSQL("DELETE FROM SESSION WHERE DAYDATE = #3/7/2003#");
        for (const auto& [start, end] : c.stored)
            store("3/7/2003", start, end);
        auto s = record(dayOf(2003, 3, 7), c.start, c.end);
        s->setDetails("new");
        EXPECT_EQ(SaveSession(*s, s->DayDate()), c.overlaps ? OVERLAP : QString())
            << c.start << "-" << c.end << " after " << c.stored.front().first << "-" << c.stored.front().second;
        // The record gets an id exactly when it was stored; a refused one keeps -1, so a later
        // save would still insert it.
        EXPECT_EQ(s->SessionID() != -1, !c.overlaps);
    }
    // A refusal is an answer and not an error, so the whole table must leave no error frame
    // behind.
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(SessionStore, OtherDaysAndTheEditedSessionItselfAreLeftOut)
{
    // Session 5 runs 22:00 to midnight on 28 February: 1 March is free from 00:00.
    auto next = record(dayOf(2003, 3, 1), "00:00", "01:00");
    EXPECT_EQ(SaveSession(*next, next->DayDate()), QString());

    // Session 2 (10:00 to 12:30 on 5 March) saved again with its own times, then moved later.
    auto s = record(dayOf(2003, 3, 5), "10:00", "12:30", "00:15");
    // With an id the save updates that row and leaves it out of the overlap check. Without that
    // exception session 2 would collide with its own stored times.
    s->setSessionID(2);
    s->setProjectID(2);
    s->setDetails("Review, second look");
    EXPECT_EQ(SaveSession(*s, s->DayDate()), QString());
    EXPECT_EQ(s->SessionID(), 2);
    EXPECT_EQ(cell("SELECT DETAILS FROM SESSION WHERE SESSIONID = 2").toString(), "Review, second look");
    // Ending at 13:01 runs into another session of the day. The refusal must leave the row as the
    // last good save wrote it, with 12:30 as its end.
    s->setEndTime("13:01");
    EXPECT_EQ(SaveSession(*s, s->DayDate()), OVERLAP);
    EXPECT_EQ(cell("SELECT ENDTIME FROM SESSION WHERE SESSIONID = 2").toString(), "12:30");
    EXPECT_EQ(sessions(), 9);
}

// The second record has the same times as the first, which is written but not committed. Its check
// must see that row, so it has to read inside the open transaction. The final rollback takes the
// first row away again, back to 8.
TEST_F(SessionStore, ANewSessionIsTestedAgainstRowsOfTheSameOpenTransaction)
{
    const uint8_t level = db->BeginTrans();
    auto first = record(dayOf(2003, 3, 7), "14:00", "15:00");
    auto second = record(dayOf(2003, 3, 7), "14:00", "15:00");
    EXPECT_EQ(SaveSession(*first, first->DayDate()), QString());
    EXPECT_EQ(db->ActiveTransactions(), level) << "the store's own transaction is closed again";
    EXPECT_EQ(SaveSession(*second, second->DayDate()), OVERLAP);
    db->RollBack();
    EXPECT_EQ(sessions(), 8);
}

TEST_F(SessionStore, AnInsertWritesEveryColumnAndStampsItsProjectAndActivity)
{
    // The break comes as an input mask leaves it, with blanks for the hours, and is stored as
    // 00:10. 20 minutes less 10 are 10 minutes, or 0.17 hours after rounding.
    auto s = record(dayOf(2003, 3, 7), "08:00", "08:20", "__:10");
    s->setDetails("Café Größe 'quoted' | pipe");
    s->setProjectID(4);
    s->setActivityID(4);
    s->setRateID(0);
    // One second of slack on either side of the save, so that the stamp may lose its fraction of a
    // second and still lie within the bounds.
    const QDateTime before = vb::Now().addSecs(-1);
    EXPECT_EQ(SaveSession(*s, s->DayDate()), QString());
    EXPECT_EQ(s->SessionID(), 9);
    EXPECT_EQ(db->ActiveTransactions(), 0);

    auto rs = db->CreateRecordset("SELECT * FROM SESSION WHERE SESSIONID = 9", wbnReadRecordset);
    ASSERT_FALSE(rs->isEOF());
    auto f = [&](const char* name) { return rs->Fields()->Item(QString::fromLatin1(name))->Value(); };
    EXPECT_EQ(f("DAYDATE").toDateTime(), dayOf(2003, 3, 7));
    EXPECT_EQ(f("STARTTIME").toString(), "08:00");
    EXPECT_EQ(f("ENDTIME").toString(), "08:20");
    EXPECT_EQ(f("BREAK").toString(), "00:10");
    EXPECT_FLOAT_EQ(f("HOURS").toFloat(), 0.17f);
    EXPECT_EQ(f("DETAILS").toString(), "Café Größe 'quoted' | pipe");
    EXPECT_EQ(f("WEEKNO").toString(), "200310");
    // The first three letters of the day's name in the language in force.
    EXPECT_EQ(f("WEEKDAY").toString(), QLocale().dayName(Qt::Friday).left(3).toUpper());
    EXPECT_EQ(f("PROJECTID").toInt(), 4);
    EXPECT_EQ(f("ACTIVITYID").toInt(), 4);
    EXPECT_TRUE(f("RATEID").isNull());
    EXPECT_TRUE(f("LOCKINGID").isNull());
    for (const char* table : {"PROJECT WHERE PROJECTID = 4", "ACTIVITY WHERE ACTIVITYID = 4"}) {
        const QDateTime stamp = cell(QStringLiteral("SELECT LASTUSED FROM ") + table).toDateTime();
        EXPECT_GE(stamp, before) << table;
        EXPECT_LE(stamp, vb::Now().addSecs(1)) << table;
    }

    // The same record again updates its row.
    s->setEndTime("09:00");
    EXPECT_EQ(SaveSession(*s, s->DayDate()), QString());
    EXPECT_EQ(s->SessionID(), 9);
    EXPECT_EQ(sessions(), 9);
    EXPECT_FLOAT_EQ(cell("SELECT HOURS FROM SESSION WHERE SESSIONID = 9").toFloat(), 0.83f);
}

// Zero and negative ids both stand for none and are stored as NULL. Details alone are enough for a
// session to be stored, and without times its hours are 0.
TEST_F(SessionStore, IdsBelowOneAreNullAndStampNothing)
{
    auto s = record(dayOf(2003, 3, 7), "", "", "");
    s->setDetails("Only a note");
    s->setProjectID(0);
    s->setActivityID(-5);
    s->setRateID(-1);
    EXPECT_EQ(SaveSession(*s, s->DayDate()), QString());
    EXPECT_TRUE(cell("SELECT PROJECTID FROM SESSION WHERE SESSIONID = 9").isNull());
    EXPECT_TRUE(cell("SELECT ACTIVITYID FROM SESSION WHERE SESSIONID = 9").isNull());
    EXPECT_EQ(cell("SELECT HOURS FROM SESSION WHERE SESSIONID = 9").toFloat(), 0);
    // The seeded rows carry stamps older than 2010 and one set in this run would be later, so a
    // count of 0 shows that no project was stamped.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM PROJECT WHERE LASTUSED > #1/1/2010#").toInt(), 0);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM ACTIVITY WHERE LASTUSED > #1/1/2010#").toInt(), 0);
}

// Two failures at different depths: an update of a row that does not exist, and an activity that
// is missing when its use is to be stamped. Both raise the same error, so the list of procedures,
// innermost first, tells them apart. The ids stay 99 and -1.
TEST_F(SessionStore, AMissingRowOrProjectWritesNothingAndKeepsTheRecordsId)
{
    auto gone = record(dayOf(2003, 3, 7), "09:00", "10:00");
    gone->setSessionID(99);
    QString description;
    EXPECT_EQ(qvtest::errorOf([&] { SaveSession(*gone, gone->DayDate()); }, &description), com::SYSTEM_ERROR);
    EXPECT_EQ(description, "RECORD EXPECTED BUT NOT FOUND!");
    EXPECT_EQ(session->errors().procedures(), QStringList({"PersistSession", "SaveSession"}));
    EXPECT_EQ(gone->SessionID(), 99);

    // The row would be written before the stamp fails: it goes back with it.
    session->errors().clearFrames();
    auto orphan = record(dayOf(2003, 3, 7), "09:00", "10:00");
    orphan->setProjectID(1);
    orphan->setActivityID(77);
    EXPECT_EQ(qvtest::errorOf([&] { SaveSession(*orphan, orphan->DayDate()); }, &description), com::SYSTEM_ERROR);
    EXPECT_EQ(description, "RECORD EXPECTED BUT NOT FOUND!");
    EXPECT_EQ(session->errors().procedures(), QStringList({"TimestampActivityUse", "SaveSession"}));
    EXPECT_EQ(orphan->SessionID(), -1);
    EXPECT_EQ(sessions(), 8);
    // The stamp of the existing project must still be the seeded one, although the failure came
    // from the activity: project, activity and session are written together or not at all.
    EXPECT_EQ(cell("SELECT LASTUSED FROM PROJECT WHERE PROJECTID = 1").toDateTime(),
              vb::wallDate(QDate(2003, 3, 5), QTime(17, 45)));
    EXPECT_EQ(db->ActiveTransactions(), 0);

    // Fixed, the same record is inserted as a new row.
    orphan->setActivityID(2);
    EXPECT_EQ(SaveSession(*orphan, orphan->DayDate()), QString());
    EXPECT_EQ(orphan->SessionID(), 9);
}

TEST_F(SessionStore, AnUnreadableStoredTimeFailsTheCheckAndWritesNothing)
{
    // Stored past SaveSession, so the bad time meets the check of another session. "ab:cd" raises
    // a type mismatch there; skipping the row instead could let an overlap through unseen.
    store("3/7/2003", "ab:cd", "10:00");
    auto s = record(dayOf(2003, 3, 7), "11:00", "12:00");
    EXPECT_EQ(qvtest::errorOf([&] { SaveSession(*s, s->DayDate()); }), com::ERR_TYPE_MISMATCH);
    EXPECT_EQ(session->errors().procedures(),
              QStringList({"BookMinuteSlots", "SessionOverlap", "ValidateSession", "SaveSession"}));
    // Only the check of the saved session's own period carries the times as diagnostics.
    ASSERT_FALSE(session->frames().isEmpty());
    // The first frame is the innermost one. Its empty diagnostics show that the error arose while
    // the stored rows were booked, before the new session's own period was looked at.
    EXPECT_EQ(session->frames()[0].procedure, "BookMinuteSlots");
    EXPECT_TRUE(session->frames()[0].diagnostics.isEmpty());
    // The 8 seeded rows and the one stored above: the failed save added nothing.
    EXPECT_EQ(sessions(), 9);
}

} // namespace
