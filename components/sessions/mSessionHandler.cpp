// mSessionHandler: the minute-map overlap check and the writing of SESSION rows.
#include "mSessionHandler.h"

#include "CSession.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "NestedTransaction.h"
#include "mTranslateDLL.h"
#include "wbnDatabase.h"
#include "wbn_CConvert.h"

#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"
#include "vb/Variant.h"

#include <array>

namespace qvSessions {

namespace {

const QString MODULE = QStringLiteral("mSessionHandler");
const QString NOT_FOUND = QStringLiteral("RECORD EXPECTED BUT NOT FOUND!");
constexpr int32_t MSG_COMPLETE_ONE_FIELD = 120;
constexpr int32_t MSG_OVERLAPS = 121;

// Slot n is the minute that begins n minutes after the day's midnight; a session ending at
// "00:00" reaches slot 1439.
constexpr int MINUTES_PER_DAY = 1440;
using MinuteMap = std::array<bool, MINUTES_PER_DAY + 1>;

bool isTime(const QString& text)
{
    return vb::IsDate(QVariant(text));
}

// Minutes after midnight of a time text; the run time's conversion error for one that is none.
// The stored form "hh:mm" is read directly: a day's sessions are read for every save.
int minuteOf(const QString& text)
{
    const auto digit = [&](int i) { return text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1; };
    if (text.size() == 5 && text[2] == u':') {
        const int h1 = digit(0), h2 = digit(1), m1 = digit(3), m2 = digit(4);
        if (h1 >= 0 && h2 >= 0 && m1 >= 0 && m2 >= 0 && h1 * 10 + h2 < 24 && m1 < 6)
            return (h1 * 10 + h2) * 60 + m1 * 10 + m2;
    }
    const QTime t = vb::TimeValue(text).time();
    return t.hour() * 60 + t.minute();
}

// The half-open period [first, end) of a start and end of the day. An end not later than the
// start lies on the next day, and only this day's part, up to midnight, is the day's.
std::pair<int, int> periodOf(const QString& start, const QString& end)
{
    const int first = minuteOf(start);
    int last = minuteOf(end);
    if (first >= last)
        last += MINUTES_PER_DAY;
    return {first, std::min(last, MINUTES_PER_DAY)};
}

void BookMinuteSlots(MinuteMap& map, const QDateTime& /*day*/, QString start, QString end)
{
    try {
        end = vb::Trim(end);
        if (start.isEmpty() || end.isEmpty())
            return;
        const auto [first, last] = periodOf(start, end);
        for (int slot = first; slot < last; ++slot)
            map[size_t(slot)] = true;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("BookMinuteSlots"));
    }
}

bool IsSessionPeriodClear(const MinuteMap& map, const QDateTime& day, QString start, QString end)
{
    try {
        end = vb::Trim(end);
        if (!isTime(end) || !isTime(start))
            return true;
        const auto [first, last] = periodOf(start, end);
        for (int slot = first; slot < last; ++slot)
            if (map[size_t(slot)])
                return false;
        return true;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IsSessionPeriodClear"), {day, start, end});
    }
}

QString fieldText(const com::ComPtr<IwbnRecordset>& rs, int index)
{
    const QVariant v = rs->Fields()->Item(index)->Value();
    return vb::isNull(v) || vb::isEmpty(v) ? QString() : vb::CStr(v);
}

bool SessionOverlap(CSession& session, const QDateTime& day)
{
    return qvcommon::reported(MODULE, "SessionOverlap", [&]() -> bool {
        MinuteMap map{};
        QString sql = QStringLiteral(" SELECT STARTTIME, ENDTIME FROM SESSION ") +
                      QStringLiteral(" WHERE DAYDATE = #") + qvcommon::wbn_CConvert().DateToEnglishUSFormat(day) +
                      QStringLiteral("# ");
        if (session.SessionID() > 0)
            sql += QStringLiteral(" AND SESSIONID <> ") + QString::number(session.SessionID());
        const auto rs = qvcommon::database()->CreateRecordset(sql, wbnReadRecordset);
        while (!rs->isEOF()) {
            BookMinuteSlots(map, day, fieldText(rs, 0), fieldText(rs, 1));
            rs->MoveNext();
        }
        return !IsSessionPeriodClear(map, day, session.StartTime(), session.EndTime());
    });
}

QString ValidateSession(CSession& session, const QDateTime& day)
{
    return qvcommon::reported(MODULE, "ValidateSession", [&]() -> QString {
        if (session.IsEmpty())
            return qvcommon::TRANSMSG(MSG_COMPLETE_ONE_FIELD);
        if (!session.StartTime().isEmpty() && !session.EndTime().isEmpty() && SessionOverlap(session, day))
            return qvcommon::TRANSMSG(MSG_OVERLAPS) + QLatin1Char('\n');
        return QString();
    });
}

// An id of 1 or more, else Null.
QVariant idOrNull(int32_t id)
{
    return id >= 1 ? QVariant(id) : vb::Null();
}

void PersistSession(CSession& session, const QDateTime& day)
{
    qvcommon::reported(MODULE, "PersistSession", [&] {
        QString sql = QStringLiteral(" SELECT * FROM SESSION ");
        const bool isNew = session.SessionID() == -1;
        if (!isNew)
            sql += QStringLiteral(" WHERE SESSIONID = ") + QString::number(session.SessionID());
        const auto rs = qvcommon::database()->CreateRecordset(sql, wbnEditRecordset);
        if (isNew) {
            rs->AddNew();
        } else {
            if (rs->isEOF())
                throw com::ComError(com::SYSTEM_ERROR, QString(), NOT_FOUND);
            rs->Edit();
        }
        const auto fields = rs->Fields();
        const auto set = [&](const char* name, const QVariant& value) {
            fields->Item(QString::fromLatin1(name))->setValue(value);
        };
        set("DAYDATE", day);
        set("STARTTIME", session.StartTime());
        set("ENDTIME", session.EndTime());
        set("DETAILS", session.Details());
        set("WEEKNO", session.WeekNo());
        // Hours before Break: evaluating it completes the break's "_" with zeros.
        set("HOURS", session.Hours());
        set("PROJECTID", idOrNull(session.ProjectID()));
        set("ACTIVITYID", idOrNull(session.ActivityID()));
        set("BREAK", session.Break());
        set("WEEKDAY", session.WeekDay());
        set("RATEID", idOrNull(session.RateID()));
        // The counter is known from AddNew on; the record takes it once the row is stored.
        const int32_t id = vb::CLng(fields->Item(QStringLiteral("SESSIONID"))->Value());
        rs->Update();
        session.setSessionID(id);
    });
}

void stampLastUsed(const QString& sql)
{
    const auto rs = qvcommon::database()->CreateRecordset(sql, wbnEditRecordset);
    if (rs->isEOF())
        throw com::ComError(com::SYSTEM_ERROR, QString(), NOT_FOUND);
    rs->Edit();
    rs->Fields()->Item(QStringLiteral("LASTUSED"))->setValue(vb::Now());
    rs->Update();
}

void TimestampProjectUse(int32_t projectId)
{
    qvcommon::reported(MODULE, "TimestampProjectUse", [&] {
        stampLastUsed(QStringLiteral(" SELECT * FROM PROJECT WHERE PROJECTID = ") + QString::number(projectId));
    });
}

void TimestampActivityUse(int32_t activityId)
{
    qvcommon::reported(MODULE, "TimestampActivityUse", [&] {
        stampLastUsed(QStringLiteral(" SELECT * FROM ACTIVITY WHERE ACTIVITYID = ") + QString::number(activityId));
    });
}

} // namespace

QString SaveSession(CSession& session, const QDateTime& inDate)
{
    return qvcommon::reported(MODULE, "SaveSession", [&]() -> QString {
        const QString message = ValidateSession(session, inDate);
        if (!message.isEmpty())
            return message;
        // The row and its stamps stand or fall together, also where no caller holds a
        // transaction (a move or copy); inside the panel's edit this is a nested one.
        const int32_t idBefore = session.SessionID();
        qvcommon::NestedTransaction trans(MODULE, QStringLiteral("SaveSession"));
        try {
            PersistSession(session, inDate);
            if (session.ProjectID() > 0)
                TimestampProjectUse(session.ProjectID());
            if (session.ActivityID() > 0)
                TimestampActivityUse(session.ActivityID());
            trans.commit();
        } catch (...) {
            session.setSessionID(idBefore);
            throw;
        }
        return QString();
    });
}

namespace {

// A transfer stores the day alone: a time of day from the date entry would make the row fall
// outside every lookup of its day.
QDateTime dayOnly(const QDateTime& inDate)
{
    return vb::wallDate(inDate.date());
}

} // namespace

QString MoveSession(CSession& session, const QDateTime& inDate)
{
    try {
        const QDateTime day = dayOnly(inDate);
        session.setDayDate(day);
        return SaveSession(session, day);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("MoveSession"));
    }
}

QString CopySession(CSession& session, const QDateTime& inDate)
{
    try {
        const QDateTime day = dayOnly(inDate);
        session.setSessionID(-1);
        session.setDayDate(day);
        return SaveSession(session, day);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("CopySession"));
    }
}

} // namespace qvSessions
