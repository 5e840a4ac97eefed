// The component-wide state of the export wizard and the call of the chosen format.
#include "mExportMain.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "com/ComError.h"
#include "com/Component.h"
#include "vb/DateTime.h"

namespace qvExporting {

namespace {
const QString MODULE = QStringLiteral("mExportMain");
} // namespace

// Only the two object references go; the query, captions, extension and target file keep their
// values.
void ExportState::dropFormat()
{
    oOptionsPage = nullptr;
    oExportFormat = nullptr;
}

ExportState& exportState()
{
    static ExportState* state = [] {
        auto* s = new ExportState;
        // Cleanup assigns a fresh state rather than deleting the object, so the references are
        // released while the pointer stays valid for later callers.
        com::atCleanup([s] { *s = ExportState(); });
        return s;
    }();
    return *state;
}

QString exportTableName(const QDateTime& at)
{
    // At 14:07:09 the name ends in 140709; two calls within the same second give the same name.
    return QStringLiteral("qvExport") + at.toString(QStringLiteral("yyMMddHHmmss"));
}

bool formatAddsToFile(const QString& extension)
{
    return extension.compare(QLatin1String("XLSX"), Qt::CaseInsensitive) == 0;
}

void Export(const QString& sOutputFile)
{
    qvcommon::reported(MODULE, QStringLiteral("Export"), [&] {
        auto& s = exportState();
        // After dropFormat this is null, and the export fails here before any format is called.
        if (!s.oExportFormat)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, qvcommon::componentName());
        s.oExportFormat->Export(s.sExportSQL, sOutputFile, exportTableName(vb::Now()));
    });
}

} // namespace qvExporting
