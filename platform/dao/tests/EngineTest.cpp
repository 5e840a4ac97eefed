// The engine against real data files: Jet SQL, DDL, errors, transactions, locking, password.
#include "DaoFixture.h"
#include "LocaleScope.h"
#include "SmallDisk.h"
#include "TimeZone.h"
#include "ZoneCases.h"

#include "dao/Errors.h"
#include "dao/IntegrityCheck.h"
#include "dao/JetFunctions.h"
#include "dao/PasswordHash.h"
#include "dao/SqlTranslator.h"
#include "vb/DateTime.h"
#include "vb/Variant.h"
#include "xlsx/XlsxReader.h"
#include "xlsx/XlsxWriter.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <sqlite3.h>

#include <chrono>
#include <future>
#include <thread>

using daotest::Test;

namespace {

// Gives the file one project, activity, rate table and rate, then four sessions that refer to them
// by key 1, which holds because the file is fresh. It can run once per file: a second 'Alpha'
// would break the unique index on project names. The counts in the tests below rest on these dates
// (two sessions on 3/1/2003, one on 3/31, one on 4/1), so a changed row changes them.
void seedSessions(dao::Database& db)
{
    db.execute("INSERT INTO PROJECT (ProjectName, LastUsed) VALUES ('Alpha', #3/2/2003#)");
    db.execute("INSERT INTO ACTIVITY (ActivityName) VALUES ('Design')");
    // The rate table has to come before the rate, since RATES has an enforced foreign key to it.
    db.execute("INSERT INTO RATE_TABLES (TableNumber, StartDate) VALUES (1, #1/1/2003#)");
    db.execute("INSERT INTO RATES (RateCode, RateTableID, RateName, DefaultRate) VALUES ('A', 1, 'Day', True)");
    // Values in the order of the INSERT's column list below. The gaps are deliberate: the second
    // session has no activity or rate and the third no project, so outer joins keep rows that
    // inner joins drop. The brackets, the percent sign and the capitals in the details serve the
    // LIKE tests.
    const char* rows[] = {
        "#3/1/2003#, '200309', 'Sat', '09:00', '12:30', '00:00', 3.5, 'wrote the plan', 1, 1, 1",
        "#3/1/2003#, '200309', 'Sat', '13:00', '14:15', '00:00', 1.25, 'Review [draft]', 1, NULL, NULL",
        "#3/31/2003#, '200314', 'Mon', '08:00', '09:00', '00:00', 1, '100% done', NULL, 1, 1",
        "#4/1/2003#, '200314', 'Tue', '10:00', '11:45', '00:15', 1.5, 'call ALPHA', 1, 1, 1",
    };
    for (const char* r : rows)
        db.execute(QStringLiteral("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, StartTime, EndTime, Break, Hours, "
                                  "Details, ProjectID, ActivityID, RateID) VALUES (%1)")
                       .arg(QLatin1String(r)));
}

} // namespace

// Reads the layout through an empty recordset: names, sizes and types come from the table's
// definition, so no row is needed.
TEST_F(Test, SchemaCarriesJetTypesIndexesAndLaterColumns)
{
    auto rs = db->openRecordset("SELECT * FROM PROJECT");
    QStringList names;
    for (int i = 0; i < rs->fieldCount(); ++i)
        names << rs->fieldName(i);
    // The order matters as well as the names, since the checks below address fields by position: 0
    // is ProjectID, 1 ProjectName, 5 ExpiresOn.
    EXPECT_EQ(names.join(','), "ProjectID,ProjectName,ProjectDesc,Created,LastUsed,ExpiresOn");
    // The same limit makes a name of 26 characters fail in ConstraintsFailWithJetsNumbers.
    EXPECT_EQ(rs->fieldSize(1), 25);
    EXPECT_EQ(rs->fieldType(0), dao::FieldType::Long);
    EXPECT_EQ(rs->fieldType(5), dao::FieldType::Date);
    // idxPK on ten tables: per table, so a second one on the same table is refused
    EXPECT_EQ(errorOf([&] { db->execute("CREATE INDEX idxPK ON SESSION (DayDate)"); }), dao::ERR_INDEX_EXISTS);
    // The statement names the table too, because index names are unique per table. Creating the
    // index again right after shows that the drop freed its name.
    db->execute("DROP INDEX idxDayDate ON SESSION");
    db->execute("CREATE INDEX idxDayDate ON SESSION (DayDate)");
    EXPECT_EQ(errorOf([&] { db->execute("CREATE TABLE PROJECT (X INTEGER)"); }), dao::ERR_TABLE_EXISTS);
}

// Runs comparisons, ranges, aggregates and updates over the four seeded sessions; each expected
// count can be followed from their dates 3/1, 3/1, 3/31 and 4/1.
TEST_F(Test, DatesCompareAndReadBackAsDates)
{
    seedSessions(*db);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SESSION WHERE DAYDATE = #3/1/2003#").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SESSION WHERE DAYDATE < #3/31/2003#").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SESSION WHERE DAYDATE <= #3/31/2003#").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SESSION WHERE DAYDATE > #3/31/2003#").toInt(), 1);
    // BETWEEN takes in both ends: the two sessions of 3/1 and the one of 3/31 make 3.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SESSION SL WHERE SL.DAYDATE BETWEEN #3/1/2003# AND #3/31/2003# ").toInt(),
              3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SESSION SL WHERE Month(SL.DAYDATE) = 3 AND Year([DAYDATE]) = 2003").toInt(),
              3);
    // a month and year pair reads as the month's range, which the index answers
    EXPECT_TRUE(dao::Database::sqliteText("SELECT * FROM SESSION WHERE Month([DAYDATE]) = 3 AND Year([DAYDATE]) = 2003")
                    .contains("\"DAYDATE\" >= '2003-03-01' AND \"DAYDATE\" < '2003-04-01'"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SESSION WHERE Year(DayDate) = 2003 AND Month(DayDate) = 3").toInt(), 3);
    // AND binds tighter than OR, also once the month and year pair has become a range: three March
    // sessions plus the one on Tuesday 4/1 make 4. The next check puts the OR before the pair.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SESSION WHERE Month(DayDate) = 3 AND Year(DayDate) = 2003 OR "
                     "WeekDay = 'Tue'")
                  .toInt(),
              4);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM SESSION WHERE WeekDay = 'Tue' OR Month(DayDate) = 3 AND Year(DayDate) = 2003")
            .toInt(),
        4);
    // The month and the year are taken from different columns here, so they must not be merged
    // into one range. No start time lies in 2003, which gives 0; a range on DayDate would count 3.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SESSION WHERE Month(DayDate) = 3 AND Year(StartTime) = 2003").toInt(), 0);
    // The maximum has to come back as a date and not as the text it is stored as, so the column's
    // type must survive the aggregate.
    EXPECT_EQ(scalar("SELECT MAX(DAYDATE) FROM SESSION").toDateTime(), vb::wallDate(QDate(2003, 4, 1), QTime(0, 0)));
    EXPECT_EQ(scalar("SELECT MIN(SL.DayDate) AS MinDate FROM SESSION SL").toDateTime().date(), QDate(2003, 3, 1));
    // A second, later rate table, so that the subquery's maximum (6/1/2003 against 1/1/2003) picks
    // table number 2.
    db->execute("INSERT INTO RATE_TABLES (TableNumber, StartDate) VALUES (2, #6/1/2003#)");
    EXPECT_EQ(scalar("SELECT RT.TableNumber FROM RATE_TABLES RT WHERE STARTDATE = (SELECT MAX(STARTDATE) FROM "
                     "RATE_TABLES )")
                  .toInt(),
              2);
    db->execute("UPDATE RATE_TABLES SET ExpiryDate = #5/31/2003# WHERE TableNumber = 1");
    EXPECT_EQ(scalar("SELECT ExpiryDate FROM RATE_TABLES WHERE TableNumber = 1").toDateTime().date(),
              QDate(2003, 5, 31));
    db->execute("UPDATE RATE_TABLES SET ExpiryDate = Null WHERE TableNumber = 1");
    // A stored Null reads as a Nullptr variant, whereas scalar() gives an invalid QVariant when
    // there is no row, so this check tells the two apart.
    EXPECT_EQ(scalar("SELECT ExpiryDate FROM RATE_TABLES WHERE TableNumber = 1").typeId(), QMetaType::Nullptr);
    // There is no month 13, and the literal is refused as a syntax error before any row changes.
    EXPECT_EQ(errorOf([&] { db->execute("UPDATE SESSION SET DAYDATE = #13/45/2003#"); }), dao::ERR_SYNTAX_QUERY);
}

// Date literals as the stored text they compare with: US and ISO days, two-digit years, times
// alone (on day zero), twelve-hour clocks; anything else is no date.
TEST(DateLiterals, BecomeTheStoredText)
{
    // Two-digit years turn at 30: 29 reads as 2029 and 30 as 1930. On the twelve-hour clock 12:30
    // AM is 00:30, 12:00 PM stays 12:00 and 2:05:09 PM is 14:05:09. The separators may be mixed,
    // as in 6-15/2015, and parts without a leading zero are padded in the stored text.
    const std::pair<const char*, const char*> cases[] = {
        {"#6/15/2015#", "2015-06-15 00:00:00"},
        {"# 6/5/2015 #", "2015-06-05 00:00:00"},
        {"#2015-06-15 14:05#", "2015-06-15 14:05:00"},
        {"#1/2/03 2:05:09 PM#", "2003-01-02 14:05:09"},
        {"#1/1/29#", "2029-01-01 00:00:00"},
        {"#1/1/30#", "1930-01-01 00:00:00"},
        {"#12:30 AM#", "1899-12-30 00:30:00"},
        {"#12/31/9999 23:59:59#", "9999-12-31 23:59:59"},
        {"#2/29/2016 12:00 PM#", "2016-02-29 12:00:00"},
        {"#2/30/2015#", ""},
        {"#13/1/2015#", ""},
        {"#1/1/2015 25:00#", ""},
        {"#1/1/2015 1:00 XM#", ""},
        {"#abc#", ""},
        {"##", ""},
        {"#6-15/2015 1:2:3 pm#", "2015-06-15 13:02:03"},
        {"#6//2015#", ""},
        {"#1/1/2015 1#", ""},
    };
    for (const auto& [literal, stored] : cases)
        EXPECT_EQ(dao::dateLiteralText(QString::fromLatin1(literal)), QString::fromLatin1(stored)) << literal;
}

// Evaluates each expression inside a SELECT, so the translator and the functions are tested
// together. OPTIONS merely supplies a row to select from; without one scalar() would return an
// invalid variant.
TEST_F(Test, JetFunctionsAnswerAsTheRunTime)
{
    // Format takes its decimal sign and the Short Date form from the default locale, so it is
    // fixed here for 7.50 and 3/1/2003 to hold on every machine.
    qvtest::LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char* expr;
        // Compared with the value turned to text, so True appears as -1. That is also why
        // -IsNull(Null) gives 1.
        const char* expected;
    } cases[] = {
        {"Format$(7.5, 'Fixed')", "7.50"},
        {"Format$(0.125, 'Fixed')", "0.13"},
        {"Format(-1234.5, 'Fixed')", "-1234.50"},
        {"Format$(Int(7.75), '00')", "07"},
        {"Format$(CInt((7.75 - Int(7.75)) * 60), '00')", "45"},
        {"CInt(2.5)", "2"},
        {"CInt(3.5)", "4"},
        {"Int(-2.5)", "-3"},
        {"Format$(Int(1.5), '00') & ':' & Format$(CInt((1.5 - Int(1.5)) * 60), '00')", "01:30"},
        {"Format(#3/1/2003#, 'Short Date')", "3/1/2003"},
        {"Format(#3/1/2003 14:05:00#, 'hh:nn')", "14:05"},
        {"DATEDIFF('d', #2/28/2003 23:59:00#, #3/1/2003 00:01:00#)", "1"},
        {"DATEDIFF('m', #1/31/2003#, #2/1/2003#)", "1"},
        {"'a' & 'b' & 1", "ab1"},
        {"''", ""},
        {"True", "-1"},
        {"False", "0"},
        {"iif(IsNull(NULL), 'none', 'some')", "none"},
        {"\"double\"", "double"},
        {"UCase('abc') & Len('abcd')", "ABC4"},
        // "&" treats Null as empty text and binds more loosely than arithmetic
        {"'a' & Null & 'b'", "ab"},
        {"'x' & 1 + 2", "x3"},
        {"1 + 1 & 'x'", "2x"},
        {"iif(1 = 1, 'p' & Null, 'q')", "p"},
        {"Len('ab' & 'c') & ('d' & Null)", "3d"},
        {"Null & 'x' & Null & 1.5 & 2", "x1.52"},
        // Nz and IsNull as SQLite's own expressions keep their values and precedence
        {"Nz(Null, 5) + 1", "6"},
        {"Nz(Null, 'none') & '|' & Nz(3, 0) & '|' & Nz(Null)", "none|3|"},
        {"IsNull(Null) & '|' & IsNull(1) & '|' & (Not IsNull(Null)) & '|' & -IsNull(Null)", "-1|0|0|1"},
        {"CInt(-32768) & '|' & CLng(2147483647)", "-32768|2147483647"},
    };
    // CInt rounds halves to the even number (2.5 gives 2, 3.5 gives 4) while Format rounds 0.125
    // up to 0.13. Int goes down, not toward zero: -2.5 gives -3. The hours 7.75 split into Int 7
    // and 0.75 * 60 = 45 minutes. In 'x' & 1 + 2 the sum is made first, giving x3.
    for (const Case& c : cases)
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM OPTIONS").arg(QLatin1String(c.expr))).toString(),
                  QLatin1String(c.expected))
            << c.expr;
    // Null joined with text counts as empty text, but two Nulls joined stay Null.
    EXPECT_TRUE(vb::isNull(scalar("SELECT Null & Null FROM OPTIONS")));
    // CInt covers the 16-bit range from -32768 to 32767. The case below is one under its lower
    // end, and -32768 itself passes in the table above.
    EXPECT_EQ(errorOf([&] { scalar("SELECT CInt(40000) FROM OPTIONS"); }), com::ERR_OVERFLOW);
    EXPECT_EQ(errorOf([&] { scalar("SELECT CInt(-32769) FROM OPTIONS"); }), com::ERR_OVERFLOW);
    // Nz reads its second argument in every row, as Jet does
    EXPECT_EQ(errorOf([&] { scalar("SELECT Nz(1, CInt(40000)) FROM OPTIONS"); }), com::ERR_OVERFLOW);
    // The run time's own failures come back as errors of the statement.
    for (const char* expr :
         {"Val('1e999')", "Month(1e300)", "CDate(1e300)", "Weekday(-1e300)", "DateDiff('d', 1e300, 0)", "Year(3e6)"})
        EXPECT_EQ(errorOf([&] { scalar(QStringLiteral("SELECT %1 FROM OPTIONS").arg(QLatin1String(expr))); }),
                  com::ERR_OVERFLOW)
            << expr;
    // Positions count from 1, so a start of 0 is an invalid call, and so is the lowest 32-bit
    // number below.
    EXPECT_EQ(errorOf([&] { scalar("SELECT InStr(0, 'abc', 'b') FROM OPTIONS"); }), com::ERR_INVALID_CALL);
    EXPECT_EQ(errorOf([&] { scalar("SELECT InStr(-2147483648, 'abc', 'b') FROM OPTIONS"); }), com::ERR_INVALID_CALL);
    // The search starts at the second character, but the answer counts from the beginning of the
    // text: the first b of 'abcb' is at 2, not at 1.
    EXPECT_EQ(scalar("SELECT InStr(2, 'abcb', 'b') FROM OPTIONS").toInt(), 2);
    // NOW is accepted without parentheses, and the difference is counted in days, so the time that
    // passes between two readings does not show.
    EXPECT_EQ(scalar("SELECT DATEDIFF('d', NOW, NOW) FROM OPTIONS").toInt(), 0);
    // Formatted numbers kept from one statement to the next follow the locale, and a whole
    // number keeps its own text beside the same value as a fraction.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The same expression gave 7.50 at the top of the table. A text kept from then must not be
    // served under the German locale.
    EXPECT_EQ(scalar("SELECT Format$(7.5, 'Fixed') FROM OPTIONS").toString(), "7,50");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Switching back must bring the point back as well, so a text kept under the German locale may
    // not be reused either.
    EXPECT_EQ(scalar("SELECT Format$(7.5, 'Fixed') FROM OPTIONS").toString(), "7.50");
    EXPECT_EQ(
        scalar("SELECT Format$(2, 'General Number') & '|' & Format$(2.0, 'General Number') FROM OPTIONS").toString(),
        "2|2");
}

// Checks every pair twice, by calling likeMatch directly and through SQL, because ASCII patterns
// take another path there and both must agree.
TEST_F(Test, LikeHasJetsWildcardsWithoutRegardToCase)
{
    struct Case {
        const char* value;
        // "?" stands for exactly one character, so alph? fits the five letters of Alpha and alp?
        // does not. "#" is one digit, "[!a-c]" one character outside the range, and "[*]" a plain
        // star. The percent sign has no special meaning, unlike in SQLite's own LIKE.
        const char* pattern;
        bool match;
    } cases[] = {
        {"call ALPHA", "*alpha*", true},
        {"Alpha", "alph?", true},
        {"Alpha", "alp?", false},
        {"R2D2", "R#D#", true},
        {"RXD2", "R#D#", false},
        {"b", "[abc]", true},
        {"d", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"100%", "100%", true},
        {"a*b", "a[*]b", true},
        {"axb", "a[*]b", false},
        {"Müller", "mü*", true},
        {"", "*", true},
        {"x", "", false},
    };
    // likeMatch takes the pattern first, the SQL text the value first. Both texts go into one
    // arg() call, which fills the two places at once, so the "%" in "100%" is not taken for a
    // place marker. The SQL result is compared with zero, so any nonzero value counts as a match.
    for (const Case& c : cases) {
        EXPECT_EQ(dao::likeMatch(c.pattern, c.value), c.match) << c.value << " LIKE " << c.pattern;
        // the same through SQLite, where ASCII patterns match on the stored bytes
        EXPECT_EQ(scalar(QStringLiteral("SELECT '%1' LIKE '%2' FROM OPTIONS").arg(c.value, c.pattern)).toInt() != 0,
                  c.match)
            << c.value << " LIKE " << c.pattern << " in SQL";
    }

    seedSessions(*db);
    EXPECT_EQ(rows("SELECT SL.DEtails FROM SESSION SL WHERE SL.DETAILS Like '*alpha*'"), QStringList{"call ALPHA"});
    // "[[]" is a plain opening bracket, and the closing one outside a set stands for itself, so
    // the pattern finds "[draft]" literally.
    EXPECT_EQ(rows("SELECT Details FROM SESSION WHERE Details LIKE '*[[]draft]*'"), QStringList{"Review [draft]"});
    // An opening bracket without its closing one is reported as an error, not treated as a pattern
    // that finds nothing.
    EXPECT_EQ(errorOf([&] { rows("SELECT Details FROM SESSION WHERE Details LIKE '*[draft*'"); }),
              dao::ERR_INVALID_PATTERN);
}

// Puts together aliases, nested outer joins, formatted columns and grouping, then the comma form
// of a join.
TEST_F(Test, JoinsAliasesAndTheDayQuery)
{
    seedSessions(*db);
    // RATE_TABLES is joined through RATES and not through the session, so it has to come last. The
    // outer joins keep a session that lacks a project, an activity or a rate.
    const QString day =
        "SELECT SL.STARTTIME,SL.ENDTIME,SL.BREAK,Format$(SL.HOURS, 'Fixed') AS Hrs,"
        "Format$(Int(SL.HOURS), '00') & ':' & Format$(CInt((SL.HOURS - Int(SL.HOURS)) * 60), '00') AS Duration,"
        "iif(IsNull(RA.RATEID),'', RA.RATECODE & '.' & RT.TABLENUMBER) AS RateBand,PR.ProjectName, "
        "AC.ActivityName,SL.DETAILS, SL.SESSIONID, SL.LOCKINGID "
        "FROM (((SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID) "
        "LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID) LEFT JOIN RATES RA ON SL.RateID = RA.RateID) "
        "LEFT JOIN RATE_TABLES RT ON RA.RateTableID = RT.RateTableID WHERE SL.DAYDATE = #3/1/2003# "
        "ORDER BY SL.DAYDATE, SL.STARTTIME";
    // For 3.5 hours the duration is Int 3 and 0.5 * 60 = 30, hence 03:30; 1.25 gives 01:15. The
    // second session has no rate, so the iif leaves its band blank, while its missing activity
    // stays Null and shows as <null>. Format$ follows the locale and none is set in this test, so
    // the expected rows go through inLocale.
    EXPECT_EQ(rows(day),
              (QStringList{qvtest::inLocale("09:00|12:30|00:00|3.50|03:30|A.1|Alpha|Design|wrote the plan|1|<null>"),
                           qvtest::inLocale("13:00|14:15|00:00|1.25|01:15||Alpha|<null>|Review [draft]|2|<null>")}));
    // The comma join keeps sessions that have both a project and a rate, which are the first and
    // the fourth. Descending order puts 4/1 first, and the checks below read that row. The
    // semicolon at the end is allowed.
    auto rs = db->openRecordset("SELECT SL.*, PR.ProjectName AS [_Project ], RA.RateCode AS [Rate Code] FROM SESSION "
                                "AS SL, PROJECT PR, RATES AS RA WHERE SL.ProjectID = PR.ProjectID AND SL.RateID = "
                                "RA.RateID ORDER BY SL.DAYDATE DESC;");
    // The lookup ignores case, but the trailing space of the alias belongs to the name and must be
    // kept.
    EXPECT_EQ(rs->fieldName(rs->fieldIndex(QString("_project "))), "_Project ");
    EXPECT_EQ(rs->value(rs->fieldIndex(QString("Rate Code"))).toString(), "A");
    // A column that came in through SL.* can also be found by its name with the table's alias in
    // front.
    EXPECT_EQ(rs->value(rs->fieldIndex(QString("SL.DayDate"))).toDateTime().date(), QDate(2003, 4, 1));
    // A row joined from several tables cannot be edited, so the recordset must say so.
    EXPECT_FALSE(rs->isUpdatable());
    // TOP applies after the sorting, so the row left is the one with the highest key of the four.
    EXPECT_EQ(rows("SELECT TOP 1 SessionID FROM SESSION ORDER BY SessionID DESC"), QStringList{"4"});
    // The two sessions of 3/1 add up to 3.5 + 1.25 = 4.75. The April session is filtered out
    // before the grouping.
    EXPECT_EQ(rows("SELECT DAYDATE, SUM(HOURS) AS TOTHRS FROM SESSION WHERE Month(DAYDATE) = 3 GROUP BY DAYDATE"),
              (QStringList{"2003-03-01|4.75", "2003-03-31|1"}));
}

// The unique index must use the same case rule as "=": if they differed, 'Alpha' and 'ALPHA' could
// both be stored although a query treats them as equal.
TEST_F(Test, TextComparesWithoutRegardToCaseAndUniqueIndexesToo)
{
    db->execute("INSERT INTO PROJECT (ProjectName) VALUES ('Alpha')");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT WHERE PROJECTNAME = 'ALPHA'").toInt(), 1);
    EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO PROJECT (ProjectName) VALUES ('ALPHA')"); }),
              dao::ERR_DUPLICATE_KEY);
    // The refused insert leaves no row behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT").toInt(), 1);
    // IGNORE NULL: Nulls may repeat in a unique index
    db->execute("INSERT INTO ACTIVITY (ActivityDesc) VALUES ('one')");
    db->execute("INSERT INTO ACTIVITY (ActivityDesc) VALUES ('two')");
}

// Breaks the constraints one by one and checks that each comes back under Jet's own number, not as
// a general SQLite failure.
TEST_F(Test, ConstraintsFailWithJetsNumbers)
{
    // One character more than the field's 25. The text is refused, not cut to fit.
    EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO PROJECT (ProjectName) VALUES ('" + QString(26, 'x') + "')"); }),
              dao::ERR_FIELD_TOO_SMALL);
    EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO PROJECT (ProjectDesc) VALUES ('no name')"); }),
              dao::ERR_REQUIRED_NULL);
    // the foreign key the rebuild added is enforced
    db->execute("INSERT INTO RATE_TABLES (TableNumber, StartDate) VALUES (1, #1/1/2003#)");
    db->execute("INSERT INTO RATES (RateCode, RateTableID, DefaultRate) VALUES ('A', 1, False)");
    // Caught by hand and not with errorOf, because the description is checked too: it has to name
    // the table that holds the related rows, not the one being deleted from.
    try {
        db->execute("DELETE FROM RATE_TABLES WHERE RATETABLEID = 1");
        ADD_FAILURE() << "a rate table with rates was deleted";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), dao::ERR_RELATED_RECORDS);
        EXPECT_TRUE(e.description().contains("table 'RATES'")) << e.description().toStdString();
    }
    // There is no rate table with key 9. This is the other side of the relationship, with its own
    // number: a child without a parent, where the delete above would have left children behind.
    EXPECT_EQ(
        errorOf([&] { db->execute("INSERT INTO RATES (RateCode, RateTableID, DefaultRate) VALUES ('B', 9, 0)"); }),
        dao::ERR_RELATED_REQUIRED);
    // Jet's DELETE with a star is accepted. The rates go first, since the rate table cannot be
    // deleted while they refer to it.
    db->execute("DELETE * FROM RATES WHERE RATETABLEID = 1");
    db->execute("DELETE FROM RATE_TABLES WHERE RATETABLEID = 1");
    // Counts the rows of the latest statement, so the rates deleted just before are not included.
    EXPECT_EQ(db->recordsAffected(), 1);
    // YESNO is False by default
    db->execute("INSERT INTO RATE_TABLES (TableNumber, StartDate) VALUES (2, #1/1/2004#)");
    // The new rate table has key 2, because the counter does not give out the deleted key 1 again.
    // DefaultRate is left out so that its default applies.
    db->execute("INSERT INTO RATES (RateCode, RateTableID) VALUES ('C', 2)");
    EXPECT_EQ(scalar("SELECT DefaultRate FROM RATES").toBool(), false);
    db->execute("UPDATE RATES SET DEFAULTRATE = True WHERE RATECODE = 'C'");
    // True has to be the same stored value in the UPDATE, in the WHERE and when read back; the
    // comparison finds no row if they differ.
    EXPECT_EQ(scalar("SELECT DefaultRate FROM RATES WHERE DEFAULTRATE = True").toBool(), true);

    // Four ways a statement can be wrong, each with its own number: an unknown verb, a missing
    // table, a SELECT given to execute, and an UPDATE whose WHERE has no condition.
    EXPECT_EQ(errorOf([&] { db->execute("SELEC * FROM PROJECT"); }), dao::ERR_INVALID_STATEMENT);
    EXPECT_EQ(errorOf([&] { db->execute("DELETE FROM NOSUCH"); }), dao::ERR_TABLE_NOT_FOUND);
    EXPECT_EQ(errorOf([&] { db->execute("SELECT * FROM PROJECT"); }), dao::ERR_SELECT_EXECUTE);
    EXPECT_EQ(errorOf([&] { db->execute("UPDATE PROJECT SET ProjectName = 'x' WHERE"); }), dao::ERR_SYNTAX_UPDATE);
}

// A write the disk has no room for says so, and what was stored before stays.
TEST_F(Test, AFullDiskIsNamedAsSuchAndKeepsTheRows)
{
    // A small disk of its own, so the test can run out of space without touching the machine's
    // real one.
    qvtest::SmallDisk disk(512 * 1024);
    SKIP_UNLESS_MOUNTED(disk);
    auto full = dao::Database::create(disk.path("QUORVALE.DAT"));
    full->execute("CREATE TABLE NOTES (BODY MEMO)");
    full->execute("INSERT INTO NOTES (BODY) VALUES ('kept')");
    disk.fill(16 * 1024);
    // A MEMO field has no length limit that 200 KiB would break, so the failure must come from the
    // disk, where that much does not fit any more.
    EXPECT_EQ(errorOf([&] { full->execute("INSERT INTO NOTES (BODY) VALUES ('" + QString(200 * 1024, 'x') + "')"); }),
              dao::ERR_DISK_FULL);
    // Read through the same open database: it stays usable after the failure, and the loop's end
    // below shows that no part of the failed row is there.
    auto rs = full->openRecordset("SELECT BODY FROM NOTES", dao::RecordsetType::Dynaset, dao::LockEdit::ReadOnly);
    ASSERT_FALSE(rs->isEOF());
    EXPECT_EQ(rs->value(0).toString(), "kept");
    rs->moveNext();
    EXPECT_TRUE(rs->isEOF());
}

// Adding a foreign key rebuilds the table, and the rebuild must neither commit the caller's
// transaction nor lose rows or indexes when it fails.
TEST_F(Test, ForeignKeyRebuildIsPartOfTheCallersTransaction)
{
    db->execute("CREATE TABLE PARENT (ParentID COUNTER, Name VARCHAR(10));");
    db->execute("CREATE TABLE CHILD (ChildID COUNTER, ParentID INTEGER);");
    // Made before the rebuild so that the last line can check that the index is still known under
    // its name.
    db->execute("CREATE INDEX idxPK ON CHILD (ChildID) WITH PRIMARY;");
    db->execute("INSERT INTO PARENT (Name) VALUES ('p')");
    db->execute("INSERT INTO CHILD (ParentID) VALUES (1)");
    db->beginTrans();
    db->execute("ALTER TABLE CHILD ADD CONSTRAINT Rel FOREIGN KEY (ParentID) REFERENCES PARENT (ParentID);");
    // The relationship is already enforced inside the open transaction: the child row with parent
    // 1 blocks the delete.
    EXPECT_EQ(errorOf([&] { db->execute("DELETE FROM PARENT"); }), dao::ERR_RELATED_RECORDS);
    db->rollback();
    db->execute("DELETE FROM PARENT"); // the relationship went with the rollback
    // Accepted although there is no parent 7, since the relationship is gone. PARENT is empty by
    // now, so both child rows break the relationship that is tried next.
    db->execute("INSERT INTO CHILD (ParentID) VALUES (7)");
    // rows that break the new relationship refuse it and leave the table whole
    EXPECT_EQ(errorOf([&] {
                  db->execute(
                      "ALTER TABLE CHILD ADD CONSTRAINT Rel FOREIGN KEY (ParentID) REFERENCES PARENT (ParentID)");
              }),
              dao::ERR_INTEGRITY);
    // Both rows, with parents 1 and 7, are still there after the refused rebuild.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CHILD").toInt(), 2);
    EXPECT_EQ(errorOf([&] { db->execute("CREATE INDEX idxPK ON CHILD (ParentID)"); }), dao::ERR_INDEX_EXISTS);
}

TEST_F(Test, NestedTransactionsAreSavepointsAndCommitIsDurable)
{
    db->beginTrans();
    db->execute("INSERT INTO REMINDERS (Reminder) VALUES ('outer')");
    db->beginTrans();
    db->execute("INSERT INTO REMINDERS (Reminder) VALUES ('inner')");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM REMINDERS").toInt(), 2); // reads see the transaction's own rows
    // Undoes the inner level alone: 'inner' goes, 'outer' stays pending, and the level falls from
    // 2 to 1.
    db->rollback();
    EXPECT_EQ(db->transactionLevel(), 1);
    db->commitTrans();
    // The commit above closed the outermost level, so one more is an error and not silently
    // ignored.
    EXPECT_EQ(errorOf([&] { db->commitTrans(); }), dao::ERR_NO_TRANSACTION);
    db->beginTrans();
    db->execute("INSERT INTO REMINDERS (Reminder) VALUES ('never')");
    db.reset(); // closing drops an open transaction
    db = dao::Database::open(path);
    // Read after closing and opening again, so the row must come from the file. 'inner' was rolled
    // back and 'never' was still uncommitted at the close.
    EXPECT_EQ(rows("SELECT Reminder FROM REMINDERS"), QStringList{"outer"});
}

// A closing copy of the program reads the file for its backup: the next copy's open waits.
TEST_F(Test, AnExclusiveOpenWaitsForAReaderThatLetsGoSoon)
{
    // The fixture's own hold on the file has to go first, or the open below would meet that
    // instead of the reader.
    db.reset();
    // Signals that the reader has its lock. Without the wait the open could come first, and the
    // test would pass without ever having waited.
    std::promise<void> reading;
    std::thread backup([&] {
        sqlite3* h = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        // BEGIN by itself takes no lock in SQLite. The SELECT takes the shared lock, and the
        // transaction keeps it until the COMMIT.
        sqlite3_exec(h, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        reading.set_value();
        // Holds the lock long enough for the open to run into it, yet briefly enough for the open
        // to outlast it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    });
    reading.get_future().wait();
    EXPECT_NO_THROW(db = dao::Database::open(path));
    // Joined before the assertion, because a failed ASSERT leaves the function, and destroying a
    // thread that has not been joined ends the whole program.
    backup.join();
    ASSERT_TRUE(db);
    EXPECT_NO_THROW(db->execute("INSERT INTO REMINDERS (Reminder) VALUES ('after the backup')"));
}

TEST_F(Test, FileIsHeldExclusivelyUntilTheLastReferenceGoes)
{
    auto rs = db->openRecordset("SELECT * FROM OPTIONS");
    // The hold applies within one process too: a second open fails even though the same program
    // has the file.
    EXPECT_EQ(errorOf([&] { dao::Database::open(path); }), dao::ERR_FILE_IN_USE);
    db.reset();
    EXPECT_EQ(errorOf([&] { dao::Database::open(path); }), dao::ERR_FILE_IN_USE); // the recordset holds it
    rs.reset();
    db = dao::Database::open(path);
    EXPECT_TRUE(db->isOpen());
    // an explicit close frees it at once and recordsets fail from then on
    rs = db->openRecordset("SELECT * FROM OPTIONS");
    // Unlike releasing the reference, an explicit close does not wait for the recordset, which is
    // still alive here.
    db->close();
    // Even a plain question about the position fails, so a recordset cannot go on quietly with a
    // closed database.
    EXPECT_EQ(errorOf([&] { rs->isEOF(); }), dao::ERR_OBJECT_INVALID);
    auto other = dao::Database::open(path);
    EXPECT_TRUE(other->isOpen());
}

TEST_F(Test, PasswordVerifierAndForeignFiles)
{
    // The semicolon is part of the password. The value of PWD= runs to the end of the connect
    // text, so the open below with PWD=s3cret;x has to take all of it.
    db->setPassword("s3cret;x");
    db.reset();
    EXPECT_EQ(errorOf([&] { dao::Database::open(path, true, false, "MS Access;PWD=wrong"); }),
              dao::ERR_NOT_VALID_PASSWORD);
    // A missing password is reported with the same number as a wrong one.
    EXPECT_EQ(errorOf([&] { dao::Database::open(path); }), dao::ERR_NOT_VALID_PASSWORD);
    db = dao::Database::open(path, true, false, "MS Access;UID=1;PWD=s3cret;x");
    // Names the file for the raw read further down; it is not opened until the database has let
    // go.
    QFile raw(path);
    db->setPassword(QString());
    db.reset();
    db = dao::Database::open(path, true, false, "MS Access;PWD=anything"); // no verifier: any password
    db.reset();
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Searches all the bytes of the file, so remains of the removed verifier in unused space are
    // covered as well.
    EXPECT_FALSE(raw.readAll().contains("s3cret"));
    raw.close();

    // A file that states an absurd cost for its verifier is refused, not worked through.
    db = dao::Database::open(path);
    db->setPassword("s3cret");
    db.reset();
    // Edited through SQLite itself, because the engine refuses Jet statements that write to
    // qv_meta.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    // Swaps the count and keeps the rest. The prefix "pbkdf2-sha256:" has 14 characters, so the
    // count starts at 15. With 310000 the next colon is the 7th character from there, and 7 + 15 =
    // 22 is the first character after it.
    ASSERT_EQ(sqlite3_exec(h,
                           "UPDATE qv_meta SET Value = 'pbkdf2-sha256:2000000000:' || substr(Value, "
                           "instr(substr(Value, 15), ':') + 15) WHERE Name = 'password'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Makes sure the row was really found and changed; otherwise the file would still hold the
    // good verifier.
    ASSERT_EQ(sqlite3_changes(h), 1);
    sqlite3_close(h);
    // The password is the right one, so the refusal comes from the stated count.
    EXPECT_EQ(errorOf([&] { dao::Database::open(path, true, false, "MS Access;PWD=s3cret"); }),
              dao::ERR_NOT_VALID_PASSWORD);

    const QString access = env.path("old.mdb");
    QFile f(access);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header holds zero bytes, so its length of 20 is given; without it the text would end at
    // the first zero.
    f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0'));
    f.close();
    try {
        dao::Database::open(access);
        ADD_FAILURE() << "an Access file opened";
    } catch (const com::ComError& e) {
        // The number alone says that the format is unknown. The description must also name Access,
        // so that the user learns what kind of file it is.
        EXPECT_EQ(e.number(), dao::ERR_UNRECOGNIZED_FORMAT);
        EXPECT_TRUE(e.description().contains("Microsoft Access")) << e.description().toStdString();
    }
    EXPECT_EQ(errorOf([&] { dao::Database::open(env.path("missing.dat")); }), dao::ERR_FILE_NOT_FOUND);
}

TEST_F(Test, VerifierTextIsKnownByItsForm)
{
    const QString hash = dao::passwordHash("open sesame");
    EXPECT_TRUE(dao::isPasswordHash(hash));
    EXPECT_TRUE(dao::passwordHashAccepts(hash, "open sesame"));
    // Keeps the real salt and key and replaces the count, so the count is all that can make the
    // form invalid.
    QString crafted = hash;
    crafted.replace(QRegularExpression(":\\d+:"), ":2000000000:");
    // Texts that resemble a verifier in part: the bare prefix, a salt that is not hexadecimal, and
    // one with no key after the salt.
    const char* plain[] = {"", "open sesame", "pbkdf2-sha256:", "pbkdf2-sha256:3000:zz:00", "pbkdf2-sha256:3000:00"};
    for (const char* text : plain)
        EXPECT_FALSE(dao::isPasswordHash(text)) << text;
    // A count this high already fails the check of the form, before any key is derived from it.
    EXPECT_FALSE(dao::isPasswordHash(crafted));
}

// A new verifier costs what the current guideline asks of PBKDF2-SHA256; one made at the old cost
// (by an earlier version, its key computed elsewhere) is still checked at the cost it states.
TEST_F(Test, NewVerifiersCostTheGuidelinesCountAndOldOnesStillOpen)
{
    const QString hash = dao::passwordHash("open sesame");
    // The part after the first colon is the iteration count.
    EXPECT_EQ(hash.section(':', 1, 1), "310000");
    EXPECT_TRUE(dao::passwordHashAccepts(hash, "open sesame"));
    // Passwords keep their case, unlike text compared in queries.
    EXPECT_FALSE(dao::passwordHashAccepts(hash, "open Sesame"));
    // A fixed verifier with a count of 3000. It would no longer match if the derivation or the
    // reading of the count changed, which a hash made and checked by the same code could not show.
    const QString old = "pbkdf2-sha256:3000:00112233445566778899aabbccddeeff:"
                        "55d123a3923ca1d35da620bd335dbe6516df19f6495bfe66264802ceb741544d";
    EXPECT_TRUE(dao::passwordHashAccepts(old, "open sesame"));
    // A trailing space counts, so the password must not be trimmed.
    EXPECT_FALSE(dao::passwordHashAccepts(old, "open sesame "));

    const QString path = env.path("old.dat");
    // Closed at once, so that the raw connection below can write to the file.
    dao::Database::create(path, "open sesame")->close();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h,
                           ("UPDATE qv_meta SET Value = '" + old.toStdString() + "' WHERE Name = 'password'").c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_changes(h), 1);
    sqlite3_close(h);
    EXPECT_NO_THROW(dao::Database::open(path, true, false, "MS Access;PWD=open sesame"));
    EXPECT_EQ(errorOf([&] { dao::Database::open(path, true, false, "MS Access;PWD=other"); }),
              dao::ERR_NOT_VALID_PASSWORD);
}

// Both operations work on a closed file. The copy must carry over the rows, the password and the
// engine's record of index names.
TEST_F(Test, RepairAndCompactionKeepRowsAndPassword)
{
    db->setPassword("pw");
    db->execute("INSERT INTO REMINDERS (Reminder) VALUES ('kept')");
    // Released first, since an open database holds its file exclusively.
    db.reset();
    dao::repairDatabase(path); // repair needs no password, as the engine's does not
    const QString copy = env.path("copy.dat");
    // The refused attempt must leave no file at the target, or the next call would fail with
    // ERR_DATABASE_EXISTS.
    EXPECT_EQ(errorOf([&] { dao::compactDatabase(path, copy, "MS Access;PWD=no"); }), dao::ERR_NOT_VALID_PASSWORD);
    dao::compactDatabase(path, copy, "MS Access;PWD=pw");
    // An existing target is not overwritten, even with the right password.
    EXPECT_EQ(errorOf([&] { dao::compactDatabase(path, copy, "MS Access;PWD=pw"); }), dao::ERR_DATABASE_EXISTS);
    // The copy asks for the source's password, so compacting does not remove the protection.
    EXPECT_EQ(errorOf([&] { dao::Database::open(copy); }), dao::ERR_NOT_VALID_PASSWORD);
    db = dao::Database::open(copy, true, false, "MS Access;PWD=pw");
    EXPECT_EQ(rows("SELECT Reminder FROM REMINDERS"), QStringList{"kept"});
    // The name is still taken in the copy, so the list of indexes was copied along with the rows.
    EXPECT_EQ(errorOf([&] { db->execute("CREATE INDEX idxPK ON REMINDERS (Reminder)"); }), dao::ERR_INDEX_EXISTS);
}

// Comparison, sorting, grouping, unique indexes and LIKE all ignore case for every letter.
TEST_F(Test, CaseRulesHoldForEveryLetter)
{
    db->execute("INSERT INTO PROJECT (ProjectName) VALUES ('Ärger')");
    EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO PROJECT (ProjectName) VALUES ('ärger')"); }),
              dao::ERR_DUPLICATE_KEY);
    db->execute("INSERT INTO PROJECT (ProjectName) VALUES ('Ölfeld')");
    db->execute("INSERT INTO ACTIVITY (ActivityName, ActivityDesc) VALUES ('x1', 'ÉTÉ')");
    // Differs from the row above in case alone, so the two are equal and form one group. 'Eta' has
    // no accents and stays apart, which makes two groups below.
    db->execute("INSERT INTO ACTIVITY (ActivityName, ActivityDesc) VALUES ('x2', 'été')");
    db->execute("INSERT INTO ACTIVITY (ActivityName, ActivityDesc) VALUES ('x3', 'Eta')");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT WHERE ProjectName = 'ÄRGER'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT WHERE ProjectName LIKE 'är*'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITY WHERE ActivityDesc = 'Été'").toInt(), 2);
    EXPECT_EQ(rows("SELECT ActivityDesc, COUNT(*) FROM ACTIVITY GROUP BY ActivityDesc ORDER BY ActivityDesc").size(),
              2);
    // Case is ignored on both sides: 'Ärger' sorts before 'äz' because r comes before z, and
    // 'Ölfeld' sorts after it.
    EXPECT_EQ(rows("SELECT ProjectName FROM PROJECT WHERE ProjectName > 'äz' ORDER BY ProjectName"),
              QStringList{"Ölfeld"});
    // the Kelvin sign is a "k" to both
    db->execute("INSERT INTO PROJECT (ProjectName) VALUES ('\u212Aelvin')");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT WHERE ProjectName = 'kelvin'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT WHERE ProjectName LIKE 'kel*'").toInt(), 1);
    db.reset();
    // The check also covers the order inside the text indexes, so the index and the comparisons
    // must follow the same rule for these letters.
    EXPECT_TRUE(dao::checkIntegrity(path));
}

// One statement per text: a second one fails the whole text, and nothing runs.
TEST_F(Test, TextAfterTheStatementFailsAndRunsNothing)
{
    // Both inserts are valid by themselves. The text has to be refused before the first one runs,
    // as the count of 0 further down confirms.
    EXPECT_EQ(errorOf([&] {
                  db->execute("INSERT INTO REMINDERS (Reminder) VALUES ('one'); INSERT INTO REMINDERS (Reminder) "
                              "VALUES ('two')");
              }),
              dao::ERR_CHARACTERS_AFTER_END);
    EXPECT_EQ(errorOf([&] { db->openRecordset("SELECT * FROM REMINDERS; DELETE FROM REMINDERS"); }),
              dao::ERR_CHARACTERS_AFTER_END);
    // What follows the semicolon need not be a statement to fail the text. The count below also
    // shows that the table was not dropped.
    EXPECT_EQ(errorOf([&] { db->execute("DROP TABLE REMINDERS; x"); }), dao::ERR_CHARACTERS_AFTER_END);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM REMINDERS").toInt(), 0);
    // A semicolon inside quotes is plain text, and one at the end may be followed by spaces.
    db->execute("INSERT INTO REMINDERS (Reminder) VALUES ('a;b') ;  ");
    EXPECT_EQ(scalar("SELECT Reminder FROM REMINDERS").toString(), "a;b");
}

// Jet has no comments: "--" is two minus signs.
TEST_F(Test, DoubleMinusIsNoComment)
{
    db->execute("CREATE TABLE NUMS (N INTEGER)");
    db->execute("INSERT INTO NUMS (N) VALUES (1)");
    // 5 minus -3 is 8. SQLite would take "--" as the start of a comment and store 5, so the
    // translator must not pass the two signs on together.
    db->execute("UPDATE NUMS SET N = 5 --3");
    EXPECT_EQ(scalar("SELECT N FROM NUMS").toInt(), 8);
    EXPECT_EQ(scalar("SELECT 5--3 AS X FROM NUMS").toInt(), 8);
    // nor does "/*": the text stays whole, and fails as Jet's does
    EXPECT_NE(errorOf([&] { scalar("SELECT 6/*3 AS X FROM NUMS"); }), 0);
}

// The engine's own tables read through Jet SQL, but only the engine changes them.
TEST_F(Test, EngineTablesAreRefusedToJetWrites)
{
    // Puts a verifier into qv_meta, so the DELETE and UPDATE below have something to destroy. The
    // last line proves it is still in force.
    db->setPassword("pw");
    // Covers changes to rows and to the structure, a name in brackets and in capitals, and one of
    // SQLite's own tables.
    const char* writes[] = {
        "DELETE FROM qv_meta",
        "UPDATE [QV_META] SET Value = 'x'",
        "INSERT INTO qv_indexes (TableName, IndexName) VALUES ('PROJECT', 'idxPK')",
        "DELETE FROM sqlite_sequence",
        "DROP TABLE qv_indexes",
        "ALTER TABLE qv_meta ADD COLUMN X INTEGER",
        "CREATE INDEX idxX ON qv_meta (Value)",
    };
    for (const char* sql : writes)
        EXPECT_EQ(errorOf([&] { db->execute(sql); }), dao::ERR_READ_ONLY) << sql;
    // An editable kind of recordset is asked for, yet it must come back read-only, or the ban
    // could be passed by without any SQL.
    auto rs = db->openRecordset("SELECT * FROM qv_meta", dao::RecordsetType::Dynaset);
    EXPECT_FALSE(rs->isUpdatable());
    EXPECT_EQ(errorOf([&] { rs->addNew(); }), dao::ERR_READ_ONLY);
    // The recordset holds the file too. If it stayed, the open at the end would fail with
    // ERR_FILE_IN_USE instead of the password error.
    rs.reset();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM qv_indexes WHERE TableName = 'PROJECT'").toInt(), 2);
    db.reset();
    EXPECT_EQ(errorOf([&] { dao::Database::open(path); }), dao::ERR_NOT_VALID_PASSWORD);
}

// When SQLite ends a transaction by itself, the engine's levels go too: nothing later commits
// as if inside it, and the caller's rollback reports it.
TEST_F(Test, TransactionEndedBySqliteIsReported)
{
    db->beginTrans();
    db->execute("INSERT INTO REMINDERS (Reminder) VALUES ('inside')");
    // an interrupted write rolls the whole transaction back, as a full disk does
    sqlite3_progress_handler(
        db->handle(), 1, [](void*) { return 1; }, nullptr);
    // The handler is called after each step of SQLite's virtual machine and returns 1, which
    // interrupts the statement almost at once.
    EXPECT_NE(errorOf([&] { db->execute("UPDATE REMINDERS SET Reminder = 'changed'"); }), 0);
    // Taken away again, or every later statement on this connection would be interrupted as well.
    sqlite3_progress_handler(db->handle(), 0, nullptr, nullptr);
    // SQLite has no open transaction any more, so this insert would be committed by itself. The
    // engine refuses it, since the caller still believes it is inside one.
    EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO REMINDERS (Reminder) VALUES ('after')"); }),
              dao::ERR_NO_TRANSACTION);
    try {
        db->rollback();
        ADD_FAILURE() << "the rollback succeeded";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), dao::ERR_NO_TRANSACTION);
        EXPECT_TRUE(e.description().contains("ended by the engine")) << e.description().toStdString();
    }
    // The failed rollback still clears the level, so the next beginTrans starts a real transaction
    // and not a savepoint.
    EXPECT_EQ(db->transactionLevel(), 0);
    // The row from before the interruption went with the transaction, and the refused one was not
    // written.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM REMINDERS").toInt(), 0);
    db->beginTrans();
    db->execute("INSERT INTO REMINDERS (Reminder) VALUES ('again')");
    db->commitTrans();
    db.reset();
    db = dao::Database::open(path);
    EXPECT_EQ(rows("SELECT Reminder FROM REMINDERS"), QStringList{"again"});
}

// The password is the connect text's PWD= key, whatever the user name holds.
TEST_F(Test, UserNameHoldingPwdLeavesThePasswordAlone)
{
    db->setPassword("right");
    db.reset();
    // In the first two texts "PWD=" also occurs inside the value of UID. It counts as the key at
    // the start of a part, and the prefix "MS Access" may be left out.
    for (const char* connect : {"MS Access;UID=PWD=joe;PWD=right", "MS Access;UID=joePWD=x;PWD=right", "PWD=right"})
        EXPECT_NO_THROW(dao::Database::open(path, true, false, connect)) << connect;
    // XPWD is another key, so this text carries no password at all.
    EXPECT_EQ(errorOf([&] { dao::Database::open(path, true, false, "MS Access;UID=x;XPWD=right"); }),
              dao::ERR_NOT_VALID_PASSWORD);
}

// A file whose text indexes an older engine ordered by ASCII letters is brought to the
// engine's order once, at its next writable open.
TEST_F(Test, OlderFilesGetTheirTextIndexesReordered)
{
    db.reset();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    // distinct to SQLite's NOCASE, and in another order than the engine's
    ASSERT_EQ(sqlite3_exec(h,
                           "DELETE FROM qv_meta WHERE Name = 'collation';"
                           "INSERT INTO PROJECT (ProjectName) VALUES ('\xC3\x84"
                           "b'), ('\xC3\xA4"
                           "a')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    // SQLite's NOCASE folds ASCII letters alone and puts "Äb" before "äa" by their bytes (C3 84
    // before C3 A4). To the engine the first letters are equal and the second decides, so it finds
    // the index out of order.
    EXPECT_FALSE(dao::checkIntegrity(path));
    db = dao::Database::open(path);
    // The order is now "äa", "Äb". The literals are split after the escape because a and b are
    // hexadecimal digits and would be read as part of it.
    EXPECT_EQ(rows("SELECT ProjectName FROM PROJECT ORDER BY ProjectName"), (QStringList{QString::fromUtf8("\xC3\xA4"
                                                                                                           "a"),
                                                                                         QString::fromUtf8("\xC3\x84"
                                                                                                           "b")}));
    db.reset();
    // The same check that failed before the open passes after it, so the new order was written to
    // the file.
    EXPECT_TRUE(dao::checkIntegrity(path));
}

// Days and hours some zone's clocks skip or repeat: the stored text, its reading, the
// functions and the workbook all carry the wall-clock value, and a local time the zone has
// not got is refused before anything is written.
TEST_F(Test, DatesHoldInZonesWhoseClocksJump)
{
    // All the cases write to this one workbook, each to a sheet of its own.
    const QString book = env.path("zones.xlsx");
    int sheet = 0;
    for (const auto& c : qvtest::zoneCases()) {
        const qvtest::TimeZone zone(c.zone);
        // The expected text is built from the day and the time alone, with no zone involved.
        const QString stored = c.day.toString("yyyy-MM-dd ") + c.at.toString("HH:mm:ss");
        SCOPED_TRACE(std::string(c.zone) + " " + stored.toStdString());
        ASSERT_TRUE(qvtest::inForce(c)) << "the zone is not in force";
        // The names 'Wall' and 'Literal' are used in every round, and the unique index on project
        // names would refuse them the second time.
        db->execute("DELETE FROM PROJECT");

        // No project has the key -1, so the recordset is empty and serves for adding rows.
        auto rs = db->openRecordset("SELECT * FROM PROJECT WHERE ProjectID = -1", dao::RecordsetType::Dynaset);
        const int created = rs->fieldIndex(QString("Created"));
        // Where the clocks skip this time, a local QDateTime cannot express it. Both the recordset
        // and storedDateText must refuse it rather than store a shifted hour.
        if (c.gap) {
            rs->addNew();
            rs->setValue(1, "Local");
            EXPECT_EQ(errorOf([&] { rs->setValue(created, QDateTime(c.day, c.at)); }), dao::ERR_TYPE_CONVERSION);
            // Drops the row that was begun, so nothing of it is stored and a new one can be
            // started.
            rs->cancelUpdate();
            EXPECT_EQ(errorOf([&] { dao::storedDateText(QDateTime(c.day, c.at)); }), dao::ERR_TYPE_CONVERSION);
        }
        rs->addNew();
        rs->setValue(1, "Wall");
        // The same day and time as a wall-clock value, which is accepted in the gap too.
        rs->setValue(created, vb::wallDate(c.day, c.at));
        rs->update();
        // The second way into the table: the date passes through the translator as a literal and
        // not through a bound value.
        db->execute(QString("INSERT INTO PROJECT (ProjectName, Created) VALUES ('Literal', #%1/%2/%3 %4#)")
                        .arg(c.day.month())
                        .arg(c.day.day())
                        .arg(c.day.year())
                        .arg(c.at.toString("HH:mm")));

        // One literal finds both rows, so both ways have stored the same text.
        EXPECT_EQ(rows("SELECT ProjectName FROM PROJECT WHERE Created = #" + QString::number(c.day.month()) + "/" +
                       QString::number(c.day.day()) + "/" + QString::number(c.day.year()) + " " +
                       c.at.toString("HH:mm") + "# ORDER BY ProjectName"),
                  (QStringList{"Literal", "Wall"}));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT WHERE Created = '' OR Created IS NULL").toInt(), 0);
        const QVariant back = scalar("SELECT Created FROM PROJECT WHERE ProjectName = 'Wall'");
        ASSERT_EQ(back.typeId(), QMetaType::QDateTime);
        EXPECT_EQ(back.toDateTime(), vb::wallDate(c.day, c.at));
        // In Jet's format "nn" is the minutes and "mm" the month, while Qt writes the month as
        // "MM".
        EXPECT_EQ(
            scalar("SELECT Format(Created, 'dd.mm.yyyy hh:nn') FROM PROJECT WHERE ProjectName = 'Wall'").toString(),
            c.day.toString("dd.MM.yyyy ") + c.at.toString("HH:mm"));
        const QDate next = c.day.addDays(1);
        const QString nextLiteral = QString("#%1/%2/%3#").arg(next.month()).arg(next.day()).arg(next.year());
        // A day whose clocks jump may last 23 or 25 hours. The difference counts calendar days, so
        // it stays 1.
        EXPECT_EQ(scalar("SELECT DateDiff('d', Created, " + nextLiteral + ") FROM PROJECT WHERE ProjectName = 'Wall'")
                      .toInt(),
                  1);

        const QString name = QString("S%1").arg(++sheet);
        // Writes the result as a new sheet, S1, S2 and so on, since the workbook is kept from
        // round to round.
        db->execute("SELECT Created INTO [Excel 12.0 Xml; database=" + book + "].[" + name +
                    "] FROM PROJECT WHERE ProjectName = 'Wall'");
        // The first row holds the field names. The date must read back as the very text that the
        // database stores.
        EXPECT_EQ(xlsx::readXlsxSheet(book, name), (QList<QStringList>{{"Created"}, {stored}}));
    }
}

// A workbook's serials count from a day zero with no zone: in a zone whose offset in 1899 had
// seconds the serial reads as the day itself.
TEST_F(Test, WorkbookSerialsReadAsWallClockDays)
{
    const QString book = env.path("serials.xlsx");
    // The callback fills one row per call and returns whether there was one. The counter n makes
    // the first call true and the second false, so the sheet gets a single row.
    xlsx::writeXlsxSheet(book, "S", {"D"}, [n = 0](QVariantList& row) mutable {
        row = {vb::wallDate(QDate(2024, 3, 9))};
        return n++ == 0;
    });
    // Set after the writing, so that the reading alone happens in this zone.
    const qvtest::TimeZone zone("Europe/Amsterdam");
    // Midnight must come out exactly. A day zero taken as a local moment of 1899 would shift the
    // time by the odd seconds of that offset.
    EXPECT_EQ(xlsx::readXlsxSheet(book, "S"), (QList<QStringList>{{"D"}, {"2024-03-09 00:00:00"}}));
}
