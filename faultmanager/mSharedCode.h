// The fault log as the fault manager reads, augments and reports it, and the addresses of
// the support server.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qvFaultMgr {

// "QVALEFAULT.LOG" in the folder the shell writes it to.
QString defaultLogPath();

// The log's bytes; nothing when the file cannot be read.
std::optional<QByteArray> readFaultLogBytes(const QString& path);
// The log's one record; nothing when the file cannot be read or is not one whole quoted record.
std::optional<QString> readFaultLog(const QString& path);

// Rewrites a log that still has the shell's eight fields as the twelve fields of the report:
// the shell's fields 1 to 7 and the five snapshot sections of this machine. Any other log is
// left as it is, and a log that cannot be rewritten stays as it was. A record that would not
// read back as twelve fields (a field holding the separator) is not written: the result says why.
QString AugmentFaultLog(const QString& path);

// The twelve fields of an augmented record; nothing for a record of any other count.
std::optional<QStringList> reportFields(const QString& record);

// The window's report: the privacy statement, the error and the environment.
QString reportText(const QStringList& fields);
// The two blocks of the report as they are posted.
QString errorBlock(const QStringList& fields);
QString environmentBlock(const QStringList& fields);

// The support server's settings (system values "FaultReportRoot" and "SupportMailbox").
QString faultReportRoot();
QString supportMailbox();
// True for an https address with a host and no user part.
bool isSecureRoot(const QString& root);
// True when the address is an https address of the root's host and port.
bool isOnServer(const QString& root, const QString& address);

// The host and the page of an address, its scheme removed.
QString GetUrlHost(const QString& address);
QString GetUrlPath(const QString& address);

} // namespace qvFaultMgr
