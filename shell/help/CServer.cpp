// The help component: the help file goes to the platform's help viewer.
#include "qvHelp.h"

#include "com/Component.h"
#include "ui/HelpViewer.h"

namespace qvHelp {

class CServer : public com::ComObject<ICServer> {
public:
    QString HelpVersion() override { return com::versionText(); }
    void WinHelp(QWidget* hWnd, const QString& sHelpFile, int32_t wCommand, const QVariant&) override
    {
        ui::showHelp(hWnd, sHelpFile, wCommand);
    }
};

} // namespace qvHelp

QV_CLASS_TABLE(QV_CLASS("qvHelp.CServer", qvHelp::CLSID_CServer, qvHelp::CServer))
