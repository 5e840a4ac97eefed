// mSessionHandler: the only code that inserts and updates SESSION rows.
#pragma once

#include <QDateTime>
#include <QString>

namespace qvSessions {

class CSession;

// Checks the session against the other sessions of inDate and writes it, with the LASTUSED
// stamps of its project and activity, all in one transaction. Empty when written (the record
// then holds the row's SessionID), else the message that says why nothing was written.
QString SaveSession(CSession& session, const QDateTime& inDate);
// The same row on another day (the day alone, without its time of day), checked against
// the sessions of that day.
QString MoveSession(CSession& session, const QDateTime& inDate);
// A new row on another day; on success the record is the copy, with the new row's id.
QString CopySession(CSession& session, const QDateTime& inDate);

} // namespace qvSessions
