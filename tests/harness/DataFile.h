// A test's own data file: made by the engine from a script, by default the system's tables and seed
// rows, and opened through wbnDAO as the components open it.
#pragma once

#include "QuorvaleSession.h"
#include "SystemSchema.h"
#include "wbnDatabase.h"

#include <QString>
#include <QStringList>

namespace qvtest {

class DataFile {
public:
    // The file `name` in `folder` (a test's fresh data folder), holding what `statements` make,
    // under `password` when one is given.
    explicit DataFile(const QString& folder, const QStringList& statements = schemaScript() + seedScript(),
                      const QString& name = QStringLiteral("QUORVALE.DAT"), const QString& password = QString());

    const QString& path() const { return path_; }
    // A new connection through wbnDAO under the file's password that reports its faults to `errors`.
    com::ComPtr<IwbnDatabase> open(const com::ComPtr<IQuorvaleErrorHandler>& errors) const;
    // A new connection made the session's data file.
    com::ComPtr<IwbnDatabase> openFor(IQuorvaleGlobalSession& session,
                                      const com::ComPtr<IQuorvaleErrorHandler>& errors) const;

private:
    QString path_, password_;
};

} // namespace qvtest
