// The destination page: the target is checked on Next without creating or changing any file.
#include "wzExportDestination.h"

#include "CFilesFolders.h"
#include "ComponentSession.h"
#include "mExportMain.h"
#include "mTranslateDLL.h"

#include "system/FileInUse.h"
#include "ui/BrowseBox.h"
#include "ui/DesignFont.h"
#include "ui/Place.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Strings.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

#include <unistd.h>

namespace qvExporting {

using qvcommon::TRANSLBL;
using qvcommon::TRANSMSG;

namespace {

const QString MODULE = QStringLiteral("wzExportDestination");

// A new file can be made in the folder: it exists and takes writes. Nothing is created to find out.
bool folderTakesNewFile(const QString& path)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    const QByteArray folderName = QFile::encodeName(folder.absoluteFilePath());
    if (!folder.isDir() || ::access(folderName.constData(), W_OK) != 0)
        return false;
    // A name longer than the folder's file system takes would fail only when the export writes.
    const long longest = ::pathconf(folderName.constData(), _PC_NAME_MAX);
    return longest <= 0 || QFile::encodeName(info.fileName()).size() <= longest;
}

// The file a write to `path` reaches: a link is followed to its target, as the export's save
// follows it; empty for a chain of links that never ends.
QString writtenPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 128)
            return {};
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

} // namespace

wzExportDestination::wzExportDestination() : wzPage(MODULE, 7500, 2880, 7410)
{
    lblComboCaption_ = ui::place(this, QStringLiteral("lblComboCaption"), QRect(1440, 945, 4935, 555),
                                 ui::fontOf(QStringLiteral("Arial"), 9.75, true));
    lblComboCaption_->setWordWrap(true);
    lblComboCaption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtExportFile_ = new ui::BrowseBox(this);
    txtExportFile_->setObjectName(QStringLiteral("txtExportFile"));
    txtExportFile_->setGeometry(vb::twipsRect(1440, 1215, 4920, 345));
    txtExportFile_->setFont(ui::fontOf(QStringLiteral("Courier New"), 9));
    txtExportFile_->setMode(ui::BrowseBox::Mode::SaveFile);
    txtExportFile_->setDialogTitle(QStringLiteral("Export to file..."));
    // The page asks itself before a file is replaced, on Next.
    txtExportFile_->setConfirmOverwrite(false);
    lblDesc_ = ui::place(this, QStringLiteral("lblDesc"), QRect(1440, 1665, 5010, 960),
                         ui::fontOf(QStringLiteral("Arial"), 8.25));
    lblDesc_->setWordWrap(true);
    lblDesc_->setStyleSheet(QStringLiteral("color: #404040;"));

    connect(txtExportFile_, &ui::BrowseBox::Change, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtExportFile_Change"), [this] { lblFlash_->clear(); }));
    // Pressed comes before the click that opens the dialog.
    connect(txtExportFile_->browseButton(), &QToolButton::pressed, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtExportFile_DropDown"), [this] {
                lblFlash_->clear();
                const auto& format = exportState().oExportFormat;
                if (format)
                    txtExportFile_->setFilter(format->FileSaveAsFilter());
            }));
    connect(txtExportFile_, &ui::BrowseBox::KeyPress, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtExportFile_KeyPress"), [this](int16_t& KeyAscii) {
                if (KeyAscii > 0 && dropsKey(txtExportFile_->text(), QChar(KeyAscii)))
                    KeyAscii = 0;
            }));
}

QString wzExportDestination::PageTitle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageTitle"), [] { return TRANSMSG(105); });
}

QString wzExportDestination::PageDescription()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageDescription"), [] { return TRANSMSG(104); });
}

void wzExportDestination::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageShow"), [this] {
        lblFlash_->clear();
        lblComboCaption_->setText(vb::StrConv(TRANSLBL(1001), vb::vbProperCase));
        lblDesc_->setText(TRANSMSG(101));
    });
}

bool wzExportDestination::dropsKey(const QString& text, QChar key)
{
    const QChar last = text.isEmpty() ? QChar() : text.back();
    if (key == QLatin1Char('/') || key == QLatin1Char(':'))
        return last == key;
    if (key == QLatin1Char(' '))
        return last == QLatin1Char(':') || last == QLatin1Char('/') || last == QLatin1Char(' ');
    return false;
}

QString wzExportDestination::cleanPath(const QString& typed, const QString& extension)
{
    QString path = typed;
    path.replace(QStringLiteral(" /"), QStringLiteral("/"));
    path.replace(QStringLiteral("/ "), QStringLiteral("/"));
    path = vb::Trim(path);
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        path += QLatin1Char('.') + extension;
    return path;
}

void wzExportDestination::checkTarget(bool& Cancel)
{
    auto& s = exportState();
    const QString path = cleanPath(txtExportFile_->text(), s.sExportExtension);
    if (path.isEmpty()) {
        refuse(TRANSMSG(102), Cancel);
        return;
    }
    txtExportFile_->setText(path);
    lblFlash_->clear();
    const QFileInfo info(path);
    if (info.isDir()) {
        refuse(TRANSMSG(117), Cancel);
        return;
    }
    if (info.exists() && sys::fileInUse(path)) {
        refuse(TRANSMSG(118), Cancel);
        return;
    }
    const bool extensionOnly = path.compare(QLatin1Char('.') + s.sExportExtension, Qt::CaseInsensitive) == 0;
    // A "]" or ";" would end the name of the workbook inside the spreadsheet format's statement;
    // the text format names its file in no statement.
    const bool breaksStatement =
        formatAddsToFile(s.sExportExtension) && (path.contains(QLatin1Char(']')) || path.contains(QLatin1Char(';')));
    // The export replaces the file with a new one made beside it, so the folder must take a new
    // file even when the file exists (and the file itself take writes).
    const QString written = writtenPath(path);
    const bool writable = !written.isEmpty() && folderTakesNewFile(written) &&
                          (!QFileInfo::exists(written) || qvcommon::CFilesFolders().IsValidFilename(written));
    if (extensionOnly || breaksStatement || !writable) {
        refuse(TRANSMSG(103), Cancel);
        return;
    }
    if (info.exists() && !formatAddsToFile(s.sExportExtension) &&
        vb::MsgBox(TRANSMSG(119), vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2) != vb::vbYes) {
        Cancel = true;
        return;
    }
    s.sExportFile = path;
}

void wzExportDestination::BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageHide"), [&] {
        if (goingBack(Wizard, NextStep)) {
            Cancel = false;
            return;
        }
        checkTarget(Cancel);
    });
}

} // namespace qvExporting
