// wbnExportTXT.CExportTXT: writes a query result as a tab-separated text file.
#pragma once

#include "ExportFormat.h"
#include "wbnExportTXT.h"

namespace wbnExportTXT {

class CExportTXT : public qvcommon::ExportFormatObject<CExportTXT> {
public:
    static const QString TITLE;
    static const QString EXTENSION;

    QString FileSaveAsFilter() override;
    void Export(const QString& sSQL, const QString& sOutputFile, const QString& sExportTableName) override;
};

} // namespace wbnExportTXT
