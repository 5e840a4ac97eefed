// The spreadsheet format object: the export's query becomes a SELECT ... INTO a new sheet of
// the workbook, which the engine writes; an existing workbook keeps its sheets.
#include "CExportXLS.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mExportXLS.h"
#include "mTranslateDLL.h"
#include "wbnDatabase.h"
#include "wizPageOptions.h"

#include "ui/ComboBox.h"
#include "vb/Interaction.h"
#include "xlsx/XlsxWriter.h"

namespace wbnExportXLS {

namespace {
const QString MODULE = QStringLiteral("CExportXLS");
} // namespace

const QString CExportXLS::TITLE = QStringLiteral("Microsoft Excel Spreadsheet");
const QString CExportXLS::EXTENSION = QStringLiteral("XLSX");

// WizPageOptions hands out references to the same window, so dropping options_ need not destroy
// it. Hiding it takes it off the screen even while someone still holds it.
CExportXLS::~CExportXLS()
{
    if (options_)
        options_->hide();
}

QString CExportXLS::chosenItem() const
{
    // Trimmed, so a text of blanks counts as no choice, just like a window that was never made.
    return options_ ? options_->cboFormats_->Text().trimmed() : QString();
}

QString CExportXLS::FileSaveAsFilter()
{
    // With nothing chosen this raises an error instead of returning an empty filter.
    // IsOptionPageComplete is the check that answers without one.
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_FileSaveAsFilter"),
                              [this] { return FilterOfItem(chosenItem()); });
}

void CExportXLS::Export(const QString& sSQL, const QString& sOutputFile, const QString& sExportTableName)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_Export"), [&] {
        // The sheet name must be settled first, because the statement carries it. A name already
        // used in the workbook gets a suffix here.
        const QString sheet = FreeSheetName(sOutputFile, sExportTableName);
        const QString statement = qvcommon::reported(MODULE, QStringLiteral("AddISAMClause"), [&] {
            return AddISAMClause(sSQL, sOutputFile, sheet, chosenItem());
        });
        qvcommon::database()->ExecuteSQL(statement);
        // The workbook is written; the user learns, once, which columns lost the end of a text.
        const QList<xlsx::CutCells> cut = xlsx::takeCutCells();
        if (cut.isEmpty())
            return;
        QString message = qvcommon::TRANSMSG(103);
        // One line per column, such as "Column Details (B): 2 cells".
        for (const auto& c : cut)
            message += QLatin1Char('\n') + qvcommon::TRANSMSG(104).arg(c.column, c.letter, QString::number(c.cells));
        vb::MsgBox(message, vb::vbInformation);
    });
}

bool CExportXLS::IsOptionPageComplete(QString& sReason)
{
    // sReason is written only on a refusal; when an item is chosen it keeps what the caller had in
    // it.
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleXportFmtOptions_IsOptionPageComplete"), [&] {
        if (!chosenItem().isEmpty())
            return true;
        sReason = qvcommon::TRANSMSG(102);
        return false;
    });
}

com::ComPtr<IQuorvaleXportFmtOptPage> CExportXLS::WizPageOptions(const com::ComPtr<IwbnDatabase>& oDBMS)
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleXportFmtOptions_WizPageOptions"), [&] {
        // The window is made on the first call and kept, while SetupPage runs on each call.
        // FileSaveAsFilter and Export read the choice from this same window, so a new one here
        // would lose it.
        if (!options_)
            options_ = new wizPageOptions;
        options_->SetupPage(oDBMS);
        return com::ComPtr<IQuorvaleXportFmtOptPage>(options_.get());
    });
}

} // namespace wbnExportXLS
