// CSession: one SESSION row in memory with its net hours, day name and week key.
#pragma once

#include "vb/DateTime.h"
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace qvSessions {

// Held by reference (the editor works on the panel's record); users that duplicate a record
// copy it property by property.
class CSession {
public:
    CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    void setIsUnstable(bool RHS) { isUnstable_ = RHS; }
    bool IsUnstable() const { return isUnstable_; }
    // No times, break, details, project or activity.
    bool IsEmpty();
    QString SplitEndTime() const { return splitEndTime_; }
    void setSplitEndTime(const QString& RHS) { splitEndTime_ = RHS; }
    QString SplitBreak() const { return splitBreak_; }
    void setSplitBreak(const QString& RHS) { splitBreak_ = RHS; }
    // Kept as a 16-bit whole number: a text that is none fails and keeps the value before.
    QString SessionNumber() const;
    void setSessionNumber(const QString& RHS);
    QString LastSessionEnd() const { return lastSessionEnd_; }
    void setLastSessionEnd(const QString& RHS) { lastSessionEnd_ = RHS; }
    QString ProjectName() const { return projectName_; }
    void setProjectName(const QString& RHS) { projectName_ = RHS; }
    QString ActivityName() const { return activityName_; }
    void setActivityName(const QString& RHS) { activityName_ = RHS; }
    int32_t LockingID() const { return lockingID_; }
    void setLockingID(int32_t RHS) { lockingID_ = RHS; }
    int32_t RateID() const { return rateID_; }
    void setRateID(int32_t RHS) { rateID_ = RHS; }
    // Net hours, rounded once to two places; evaluating it writes "0" for every "_" of Break.
    float Hours();
    // Rounds value half away from zero to 1/factor.
    float SymArith(double value, double factor);
    // The whole minutes from start to end less the break: the one rounding-free figure that
    // totals are summed from. 0 when either time is empty or no time.
    int32_t NetMinutes();
    int32_t ActivityID() const { return activityID_; }
    void setActivityID(int32_t RHS) { activityID_ = RHS; }
    int32_t ProjectID() const { return projectID_; }
    void setProjectID(int32_t RHS) { projectID_ = RHS; }
    QString Details() const { return details_; }
    void setDetails(const QString& RHS) { details_ = RHS; }
    QString Break() const { return break_; }
    void setBreak(const QString& RHS) { break_ = RHS; }
    // The day's long name in the user's language, three letters, upper case.
    QString WeekDay();
    // Year and week of DayDate under the session's first day of the week.
    QString WeekNo();
    QDateTime DayDate() const { return dayDate_; }
    // Held as a date value whatever spec the caller's value carries.
    void setDayDate(const QDateTime& RHS) { dayDate_ = vb::asWall(RHS); }
    QString EndTime() const { return endTime_; }
    void setEndTime(const QString& RHS) { endTime_ = RHS; }
    QString StartTime() const { return startTime_; }
    void setStartTime(const QString& RHS) { startTime_ = RHS; }
    int32_t SessionID() const { return sessionID_; }
    void setSessionID(int32_t RHS) { sessionID_ = RHS; }

private:
    int firstDayOfWeek() const;
    int32_t netMinutes();

    bool isUnstable_ = false;
    QString splitEndTime_, splitBreak_, lastSessionEnd_, projectName_, activityName_;
    int16_t sessionNumber_ = 0;
    int32_t lockingID_ = -1, rateID_ = -1, activityID_ = -1, projectID_ = -1, sessionID_ = -1;
    QString details_, break_, endTime_, startTime_;
    QDateTime dayDate_;
};

} // namespace qvSessions
