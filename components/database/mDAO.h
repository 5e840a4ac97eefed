// The component's error report and SQL clean-up, and the error handler every object reports to.
#pragma once

#include "QuorvaleSession.h"
#include "com/ComError.h"

#include <QString>
#include <QVariantList>

namespace wbnDAO {

// The error handler of the last ConnectToDatabase; every object of the component reports to it.
com::ComPtr<IQuorvaleErrorHandler>& ErrorHandler();

// Reports one frame to the component-wide handler; when that fails, tells the user and
// clears the handler's stacks, so the failing member still raises its own error.
void RaiseDAOError(int32_t inRaiseType, const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                   const QString& inErrorDesc, int32_t inLineNum, const QVariantList& vDiagnostics);

// Publishes the engine's one spreadsheet format (an Office Open XML workbook) among its
// installed ISAM formats under HKEY_LOCAL_MACHINE, where the export formats look for them,
// when the engine's "ISAM Formats" key is missing. A store that cannot be written is let be.
void PublishISAMFormats();

// Trims blanks and removes "." and "!" from every alias written " AS [...]" (outside literals).
QString CleanSQL(const QString& inSQL);

// The text with the insides of its quoted literals (and, with `brackets`, of its [names])
// blanked, position for position: keywords are looked for in what is left.
QString OutsideLiterals(const QString& inSQL, bool brackets);

// Inside a catch: reports the error in flight as the procedure's frame (raise type 0) and
// raises it again to the caller.
[[noreturn]] void Fault(const QString& inModule, const QString& inProcedure, int32_t inLineNum = 0,
                        const QVariantList& vDiagnostics = QVariantList());

} // namespace wbnDAO
