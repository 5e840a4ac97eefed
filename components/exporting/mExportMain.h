// The state one export shares between the wizard's pages and its controller, and the export itself.
#pragma once

#include "QuorvaleDescriptors.h"
#include "QuorvaleExportFormats.h"

#include <QDateTime>
#include <QString>

namespace qvExporting {

struct ExportState {
    QString sExportSQL;
    QString sFormatCaption;   // title " (" extension ")"
    QString sFormatKey;       // component ";" format number
    QString sExportExtension; // without the dot
    com::ComPtr<IQuorvaleXPortFmt> oExportFormat;
    com::ComPtr<IQuorvaleXportFmtOptPage> oOptionsPage;
    QString sExportFile;
    bool bOpenFile = true;

    // Drops the chosen format and its options window.
    void dropFormat();
};

// The component-wide state; its references go with the library's cleanup.
ExportState& exportState();

// "qvExport" and the time as yyMMddHHmmss.
QString exportTableName(const QDateTime& at);

// Whether the format adds its result to an existing file (a workbook gains a sheet) rather
// than replacing it.
bool formatAddsToFile(const QString& extension);

// The chosen format writes the export query into sOutputFile, under a table name of this moment.
void Export(const QString& sOutputFile);

} // namespace qvExporting
