// wbnExportXLS.CExportXLS: a spreadsheet export, written by the engine into a workbook sheet.
#pragma once

#include "ExportFormat.h"
#include "wbnExportXLS.h"
#include "wizPageOptions.h"

namespace wbnExportXLS {

class CExportXLS : public qvcommon::ExportFormatObject<CExportXLS, IQuorvaleXportFmtOptions> {
public:
    static const QString TITLE;
    static const QString EXTENSION;

    ~CExportXLS() override;

    QString FileSaveAsFilter() override;
    void Export(const QString& sSQL, const QString& sOutputFile, const QString& sExportTableName) override;

    bool IsOptionPageComplete(QString& sReason) override;
    com::ComPtr<IQuorvaleXportFmtOptPage> WizPageOptions(const com::ComPtr<IwbnDatabase>& oDBMS) override;

private:
    // The chosen item of the options window; empty before the window exists.
    QString chosenItem() const;

    com::ComPtr<wizPageOptions> options_;
};

} // namespace wbnExportXLS
