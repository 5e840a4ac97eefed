// Writing the benchmarks' data file through the engine, statement by statement as the system does.
#include "SessionData.h"

#include "QuorvaleSchema.h"
#include "QuorvaleSession.h"

#include "com/ComError.h"
#include "com/Factory.h"
#include "dao/Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

// Gives month, day and year unpadded between hash marks, so 3 January 2005 becomes #1/3/2005#. The
// marks are part of the result, so callers put it into a statement without quotes.
QString jetDate(const QDate& d)
{
    return QStringLiteral("#%1/%2/%3#").arg(d.month()).arg(d.day()).arg(d.year());
}

// Pads both parts to two digits: 485 minutes gives 08:05. It does not wrap at midnight, 1440 would
// give 24:00, so the caller must handle the end of the day itself.
QString hhmm(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// No word holds "abc", so a search for it finds just the sessions that get it appended below. The
// words go into quoted SQL text unescaped and must stay free of apostrophes.
const QStringList WORDS = {"review",  "planning", "call",  "design", "fix",     "release", "meeting", "notes",
                           "invoice", "report",   "draft", "test",   "support", "travel",  "setup",   "backup"};

QString readSchema()
{
    QFile schema(QStringLiteral(QV_SCHEMA_SQL));
    if (!schema.open(QIODevice::ReadOnly | QIODevice::Text))
        throw com::ComError(com::ERR_FILE_NOT_FOUND, schema.fileName());
    return QString::fromUtf8(schema.readAll());
}

} // namespace

int recordPatchLevels(const QString& path)
{
    // The schema names each component's patches in a heading line: "-- qvRecorder.CServer patch 1: ..."
    static const QRegularExpression heading(QStringLiteral("^-- (\\S+\\.CServer) patch \\d+"),
                                            QRegularExpression::MultilineOption);
    // A component has a heading for each of its patches, so names repeat; each is kept once, in
    // order of first appearance.
    QStringList classes;
    for (auto it = heading.globalMatch(readSchema()); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!classes.contains(name))
            classes << name;
    }
    auto db = dao::Database::open(path, false, false, QString());
    for (const QString& name : classes) {
        // Recorded once: a file recorded before keeps one row for each component.
        db->execute(QStringLiteral("DELETE FROM SCHEMAUPDATES WHERE Extension = '%1'").arg(name));
        const auto generator = com::CreateObject<IQuorvaleSchemaGenerator>(name);
        const auto list = generator->SchemaPatches(nullptr);
        if (!list)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, name);
        // The patch number recorded is the length of the component's list: a list of seven patches
        // is recorded as 7.
        db->execute(
            QStringLiteral("INSERT INTO SCHEMAUPDATES (Extension, PatchNumber, AppliedOn) VALUES ('%1', %2, #%3#)")
                .arg(name)
                .arg(list->Count())
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("M/d/yyyy hh:mm:ss"))));
    }
    return int(classes.size());
}

void moveSessionsToEnd(const QString& path, const QDate& lastDay)
{
    auto db = dao::Database::open(path, true);
    sqlite3_stmt* s = nullptr;
    // On an empty table MAX still yields one row, holding NULL. The text is then empty, the date
    // invalid, and the check below reports that there are no sessions. The substr keeps the date
    // and drops any time after it, as ISODate parsing needs.
    sqlite3_prepare_v2(db->handle(), "SELECT substr(MAX(DayDate), 1, 10) FROM SESSION", -1, &s, nullptr);
    QDate last;
    if (sqlite3_step(s) == SQLITE_ROW)
        last =
            QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), Qt::ISODate);
    sqlite3_finalize(s);
    if (!last.isValid())
        throw com::ComError(com::ERR_INVALID_CALL, QStringLiteral("no sessions in ") + path);
    const qint64 days = last.daysTo(lastDay);
    // Rounds so that the last day never lands before lastDay: up when moving forward, toward zero
    // when moving back. With lastDay 10 days ahead, 16 / 7 gives 2 weeks and the last day lands 4
    // days after it; with lastDay 10 days behind, 1 week back lands 3 days after it. From 0 to 6
    // days behind nothing moves.
    const qint64 weeks = days >= 0 ? (days + 6) / 7 : -((-days) / 7);
    if (weeks == 0)
        return;
    // A negative count brings its own sign, so just the forward shift needs the plus: "+14 days"
    // or "-7 days".
    const QByteArray shift = QStringLiteral("UPDATE SESSION SET DayDate = datetime(DayDate, '%1%2 days')")
                                 .arg(weeks < 0 ? "" : "+")
                                 .arg(weeks * 7)
                                 .toUtf8();
    if (sqlite3_exec(db->handle(), shift.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw com::ComError(com::ERR_INVALID_CALL, QString::fromUtf8(sqlite3_errmsg(db->handle())));
}

QString dataFolder()
{
    const QString folder = qEnvironmentVariable("QV_BENCH_DIR");
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

// Empty entries are dropped, so "1000,,5000" gives two sizes. A variable set to nothing counts as
// unset.
QStringList sizes(const QString& fallback)
{
    const QString list = qEnvironmentVariable("QV_BENCH_SIZES");
    return (list.isEmpty() ? fallback : list).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

int generateSessions(const QString& path, int sessions, int years)
{
    auto db = dao::Database::create(path);
    QFile schema(QStringLiteral(QV_SCHEMA_SQL));
    if (!schema.open(QIODevice::ReadOnly | QIODevice::Text))
        throw com::ComError(com::ERR_FILE_NOT_FOUND, schema.fileName());
    QTextStream in(&schema);
    while (!in.atEnd()) {
        const QString sql = in.readLine();
        // The schema is read a line at a time, so each statement must stand whole on one line, and
        // a comment must start in the first column.
        if (sql.trimmed().isEmpty() || sql.startsWith(QLatin1String("--")))
            continue;
        try {
            db->execute(sql);
        } catch (const com::ComError& e) {
            // The data file serves the benchmarks without the statement; say which one.
            std::fprintf(stderr, "schema statement refused (%d %s): %s\n", e.number(), qPrintable(e.description()),
                         qPrintable(sql));
        }
    }

    // One transaction holds all the rows; committing each insert by itself would be far slower.
    db->beginTrans();
    const QDate last = FIRST_DAY.addYears(years).addDays(-1);
    for (int p = 1; p <= 300; ++p)
        db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectName, ProjectDesc, Created, LastUsed) VALUES "
                                   "('Project %1', 'Customer %2', %3, %4)")
                        .arg(p)
                        .arg(p % 37)
                        .arg(jetDate(FIRST_DAY), jetDate(last)));
    for (int a = 1; a <= 200; ++a)
        db->execute(QStringLiteral("INSERT INTO ACTIVITY (ActivityName, ActivityDesc, LastUsed) VALUES "
                                   "('Activity %1', 'Kind %2', %3)")
                        .arg(a)
                        .arg(a % 11)
                        .arg(jetDate(last)));
    for (int y = 0; y < years; ++y) {
        const QDate start(FIRST_DAY.year() + y, 1, 1);
        db->execute(QStringLiteral("INSERT INTO RATE_TABLES (TableNumber, StartDate, ExpiryDate, Comments) VALUES "
                                   "(%1, %2, %3, 'Rates %4')")
                        .arg(y + 1)
                        .arg(jetDate(start), y + 1 < years ? jetDate(start.addYears(1)) : QStringLiteral("Null"))
                        .arg(start.year()));
        // Fifteen codes for each table, with A as the default. The RateID computed for the
        // sessions counts on this number, so the two must change together.
        for (char code = 'A'; code <= 'O'; ++code)
            db->execute(QStringLiteral("INSERT INTO RATES (RateCode, RateTableID, RateName, RateDesc, DefaultRate) "
                                       "VALUES ('%1', %2, 'Rate %1', '', %3)")
                            .arg(QChar(code))
                            .arg(y + 1)
                            .arg(code == 'A' ? QStringLiteral("True") : QStringLiteral("False")));
    }

    const int days = int(FIRST_DAY.daysTo(last)) + 1;
    int written = 0;
    for (int d = 0; d < days; ++d) {
        const QDate day = FIRST_DAY.addDays(d);
        // The difference of two running totals spreads the remainder over the days and makes the
        // counts add up to exactly `sessions`. With the defaults there are 7305 days of 41 or 42
        // sessions. The products pass two thousand million, beyond an int, hence qint64.
        const int count = int((qint64(d + 1) * sessions) / days - (qint64(d) * sessions) / days);
        const int slot = count > 0 ? 1440 / count : 1440;
        const int year = day.year() - FIRST_DAY.year();
        // `written` runs on across days, so words, projects, activities and rate codes keep
        // cycling instead of restarting each morning.
        for (int k = 0; k < count; ++k, ++written) {
            // five minutes between sessions, less on days too full for it
            const int start = k * slot, end = start + std::max(1, slot - std::min(5, slot / 3));
            // With 41 sessions a slot is 35 minutes: the session takes 30 of them, which is 0.5
            // hours. Computed from the minutes, this stays right when the end is written as 00:00.
            const double hours = (end - start) / 60.0;
            QString details = WORDS[written % WORDS.size()] + QLatin1Char(' ') + WORDS[(written / 7) % WORDS.size()];
            if (written % 97 == 0)
                details += QStringLiteral(" abc");
            // No ids were given to the projects, activities and rates inserted above, so these
            // numbers rely on the new file counting them from 1. In 2007 `year` is 2 and the rates
            // are 31 to 45. WeekNo joins year and week: 3 January 2005 gives 200501.
            db->execute(QStringLiteral("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, StartTime, EndTime, Break, "
                                       "Hours, Details, ProjectID, ActivityID, RateID) VALUES "
                                       "(%1, '%2', '%3', '%4', '%5', '00:00', %6, '%7', %8, %9, %10)")
                            .arg(jetDate(day))
                            .arg(day.year() * 100 + day.weekNumber())
                            .arg(QLocale::c().dayName(day.dayOfWeek(), QLocale::ShortFormat))
                            .arg(hhmm(start), end >= 1440 ? QStringLiteral("00:00") : hhmm(end))
                            .arg(hours, 0, 'f', 4)
                            .arg(details)
                            .arg(1 + written % 300)
                            .arg(1 + (written / 3) % 200)
                            .arg(year * 15 + 1 + written % 15));
        }
    }
    db->commitTrans();
    return written;
}

} // namespace bench
