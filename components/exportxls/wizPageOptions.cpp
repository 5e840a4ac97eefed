// The options window: lists the engine's spreadsheet formats from its ISAM formats key; the
// user can only pick one, never type.
#include "wizPageOptions.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mExportXLS.h"
#include "mTranslateDLL.h"

#include "com/Factory.h"
#include "qvAPI.h"
#include "ui/ComboBox.h"
#include "ui/DesignFont.h"
#include "vb/Screen.h"

namespace wbnExportXLS {

namespace {
const QString MODULE = QStringLiteral("wizPageOptions");
} // namespace

// The list stays empty until SetupPage runs; only the layout is made here. Positions are in twips
// of 1/1440 inch, so at 96 dpi the 7275 by 2295 window is 485 by 153 pixels.
wizPageOptions::wizPageOptions()
{
    setObjectName(QStringLiteral("wizPageOptions"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    resize(vb::twipsRect(0, 0, 7275, 2295).size());
    lblCaption_ = new QLabel(this);
    lblCaption_->setObjectName(QStringLiteral("lblCaption"));
    lblCaption_->setFont(ui::fontOf(QStringLiteral("Arial"), 9.75, true));
    lblCaption_->setGeometry(vb::twipsRect(1665, 675, 4965, 510));
    lblCaption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cboFormats_ = new ui::ComboBox(this);
    cboFormats_->setObjectName(QStringLiteral("cboFormats"));
    cboFormats_->setFont(ui::fontOf(QStringLiteral("Arial"), 9.75));
    cboFormats_->setGeometry(vb::twipsRect(1665, 990, 4650, 360));
    // The handler gets the key code by reference, and writing 0 there is what discards the typed
    // character.
    connect(cboFormats_, &ui::ComboBox::keyPress, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cboFormats_KeyPress"), [](int& keyAscii) { keyAscii = 0; }));
}

// db_ has to be set before GetExcelFormats, which reads it from the member instead of taking a
// parameter.
void wizPageOptions::SetupPage(const com::ComPtr<IwbnDatabase>& oDBMS)
{
    qvcommon::reported(MODULE, QStringLiteral("SetupPage"), [&] {
        db_ = oDBMS;
        lblCaption_->setText(qvcommon::TRANSMSG(101));
        GetExcelFormats();
    });
}

void wizPageOptions::GetExcelFormats()
{
    qvcommon::reported(MODULE, QStringLiteral("GetExcelFormats"), [&] {
        // Without a database there is no engine version to look under, so this stops before the
        // combo box is touched.
        if (!db_)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, qvcommon::componentName());
        versionKey_ = EngineVersionKey(db_->ProviderVersion());
        const QString formatsKey =
            QStringLiteral("Software\\Microsoft\\Jet\\") + versionKey_ + QStringLiteral("\\ISAM Formats");
        auto reg = com::CreateObject<qvAPI::IcRegistry>(qvAPI::CLSID_cRegistry);
        reg->setClassKey(qvAPI::HKEY_LOCAL_MACHINE);
        reg->setSectionKey(formatsKey);
        QStringList sections;
        int32_t count = 0;
        // All names are collected before the loop, because the loop points this same registry
        // object at each subkey in turn.
        reg->EnumerateSections(sections, count);
        // Clearing here keeps a repeated SetupPage from listing formats twice.
        cboFormats_->Clear();
        for (const QString& name : sections) {
            reg->setSectionKey(formatsKey + QLatin1Char('\\') + name);
            reg->setDefault(QString());
            reg->setValueKey(QStringLiteral("Engine"));
            if (reg->Value().toString().compare(QLatin1String("Excel"), Qt::CaseInsensitive) != 0)
                continue;
            reg->setValueKey(QStringLiteral("ExportFilter"));
            // A section "Excel 8.0" with the filter "Microsoft Excel (*.xls)" is listed as "Excel
            // 8.0 : Microsoft Excel (*.xls)".
            cboFormats_->AddItem(name + QStringLiteral(" : ") + reg->Value().toString());
        }
        // No entry is preselected.
        cboFormats_->setListIndex(-1);
    });
}

} // namespace wbnExportXLS
