// wbnExportTXT.CExportTXT: writes a query result as a tab-separated text file.
#pragma once

#include "QuorvaleDescriptors.h"
#include "wbnExportTXT.h"

namespace wbnExportTXT {

class CExportTXT : public com::ComObject<IQuorvaleXPortFmt> {
public:
    static const QString TITLE;
    static const QString EXTENSION;

    QString Component() override { return QString(); }
    void setComponent(const QString&) override {}
    QString ExportFormatID() override { return QString(); }
    void setExportFormatID(const QString&) override {}
    QString ExportTitle() override { return TITLE; }
    void setExportTitle(const QString&) override {}
    QString FileExtension() override { return EXTENSION; }
    void setFileExtension(const QString&) override {}
    QString FileSaveAsFilter() override;
    void Export(const QString& sSQL, const QString& sOutputFile, const QString& sExportTableName) override;
};

} // namespace wbnExportTXT
