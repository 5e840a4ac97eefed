// The help component: the help file goes to the platform's help viewer.
#include "qvHelp.h"

#include "com/Component.h"
#include "ui/HelpViewer.h"
#include "vb/Interaction.h"

#include <QDir>

namespace qvHelp {

class CServer : public com::ComObject<ICServer> {
public:
    QString HelpVersion() override { return com::versionText(); }
    void WinHelp(QWidget* hWnd, const QString& sHelpFile, int32_t wCommand, const QVariant&) override
    {
        // A help command that shows nothing says so: the user asked for help.
        if (!ui::showHelp(hWnd, sHelpFile, wCommand) && wCommand != ui::HELP_QUIT)
            vb::MsgBox(QStringLiteral("The help file could not be opened:\n%1\n\nNo program on this desktop shows it.")
                           .arg(QDir::toNativeSeparators(sHelpFile)),
                       vb::vbExclamation, QStringLiteral("Quorvale"));
    }
};

} // namespace qvHelp

QV_CLASS_TABLE(QV_CLASS("qvHelp.CServer", qvHelp::CLSID_CServer, qvHelp::CServer))
