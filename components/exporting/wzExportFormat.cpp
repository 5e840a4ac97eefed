// The format page: fills its list from the component manager, and on Next creates the chosen
// format's object, which stays until another row is chosen.
#include "wzExportFormat.h"

#include "ComponentSession.h"
#include "mExportMain.h"
#include "mTranslateDLL.h"

#include "com/Factory.h"
#include "qvComponentManager.h"
#include "ui/FlexGrid.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Screen.h"

namespace qvExporting {

using qvcommon::TRANSMSG;

namespace {
// Turns the picked grid row into the shared export state that later pages read. Each row carries a
// visible caption, a hidden key made of component and format number, and a hidden file extension.
// Next copies all three into exportState(), creates the format object from the key if none is
// held, and picks the following page by whether that object has options. A change of selection
// drops the held object, which ties it to the selected row.
const QString MODULE = QStringLiteral("wzExportFormat");
} // namespace

wzExportFormat::wzExportFormat() : wzPage(MODULE, 7500, 2835, 7365)
{
    vsFormats_ = new ui::FlexGrid(this);
    vsFormats_->setObjectName(QStringLiteral("vsFormats"));
    vsFormats_->setGeometry(vb::twipsRect(1260, 225, 4965, 2400));
    vsFormats_->setFixedRows(0);
    vsFormats_->setFixedCols(0);
    vsFormats_->setRows(0);
    vsFormats_->setCols(3);
    vsFormats_->setColWidth(0, 4900);
    vsFormats_->setSelectionMode(ui::FlexGrid::SelectionByRow);
    // Loading the page drops the format of an earlier run.
    exportState().dropFormat();
    // Dropping the object here is what makes the next press of Next create one for the new row;
    // otherwise the old format would be kept beside the new key and extension.
    connect(
        vsFormats_, &ui::FlexGrid::afterSelChange, this,
        qvcommon::guardedSlot(MODULE, QStringLiteral("vsFormats_AfterSelChange"), [] { exportState().dropFormat(); }));
}

QString wzExportFormat::PageTitle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageTitle"), [] { return TRANSMSG(108); });
}

QString wzExportFormat::PageDescription()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageDescription"), [] { return TRANSMSG(107); });
}

void wzExportFormat::fillFormats()
{
    const auto manager = com::CreateObject<qvComponentManager::ICServer>(qvComponentManager::CLSID_CServer);
    const auto formats = manager->ExportFormats(qvcommon::session());
    vsFormats_->setRedraw(false);
    vsFormats_->setRows(0);
    vsFormats_->setCols(3);
    vsFormats_->setColHidden(1, true);
    vsFormats_->setColHidden(2, true);
    vsFormats_->setBackColorSel(vb::toQColor(vb::CLng(qvcommon::session()->sysColor(SYSCOLOR_HIGHLIGHT))));
    // The highlight is a light colour: the chosen format's text stays dark on it.
    vsFormats_->setForeColorSel(vb::toQColor(vb::vbBlack));
    // The collection counts from 1 and the grid from 0, so the old row count is the index of the
    // row just added.
    for (int32_t i = 1; i <= formats->Count(); ++i) {
        const auto f = formats->Item(i);
        const int row = vsFormats_->rows();
        vsFormats_->setRows(row + 1);
        // A title "Text", extension "txt", component "Abc" and number 3 give "Text (txt)", "Abc;3"
        // and "txt".
        vsFormats_->setRowTexts(row, {f->ExportTitle() + QStringLiteral(" (") + f->FileExtension() + QLatin1Char(')'),
                                      f->Component() + QLatin1Char(';') + f->ExportFormatID(), f->FileExtension()});
    }
    vsFormats_->setRedraw(true);
    if (vsFormats_->rows() > 0)
        vsFormats_->select(0, 0);
}

void wzExportFormat::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageShow"), [this] {
        lblFlash_->clear();
        // A filled list is left alone, so returning to the page keeps the user's selection; an
        // empty one is looked up again on every show.
        if (vsFormats_->rows() == 0)
            fillFormats();
    });
}

void wzExportFormat::BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageHide"), [&] {
        if (goingBack(Wizard, NextStep)) {
            Cancel = false;
            return;
        }
        if (vsFormats_->rows() == 0) {
            refuse(TRANSMSG(106), Cancel);
            return;
        }
        auto& s = exportState();
        const int row = vsFormats_->row();
        s.sFormatKey = vsFormats_->textMatrix(row, 1);
        s.sFormatCaption = vsFormats_->textMatrix(row, 0);
        s.sExportExtension = vsFormats_->textMatrix(row, 2);
        // An object from an earlier Next on the same row is reused, so going back and forth does
        // not replace it.
        if (!s.oExportFormat) {
            // The key "Abc;3" splits at the semicolon: "Abc.CServer" is created and asked for
            // format 3.
            const QString component = s.sFormatKey.section(QLatin1Char(';'), 0, 0);
            const auto supplier =
                com::CreateObject(component + QStringLiteral(".CServer")).as<IQuorvaleXPortFmtSupplier>();
            if (supplier)
                s.oExportFormat = supplier->GetExportFormatObject(
                    qvcommon::session(), vb::CLng(s.sFormatKey.section(QLatin1Char(';'), 1, 1)));
        }
        // A format that does not offer the options interface goes straight to the destination
        // page.
        const bool hasOptions = s.oExportFormat && s.oExportFormat.as<IQuorvaleXportFmtOptions>();
        NextStep =
            Wizard->FindPageByKey(hasOptions ? QStringLiteral("ExportOptions") : QStringLiteral("ExportDestination"));
    });
}

} // namespace qvExporting
