// Class id and interface of the help component (an outside class; our stand-in is qvHelp.so).
#pragma once

#include "com/Unknown.h"

#include <QString>
#include <QVariant>
#include <cstdint>

class QWidget;

namespace qvHelp {

inline constexpr com::Guid CLSID_CServer{"{3F2C8A61-7D4E-4B19-9C55-0E8A1B6D2F47}"};

struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{899AAB73-A974-4600-9E1B-3C4959FE14B9}"};
    // The viewer's own version text; the shell does not use it.
    virtual QString HelpVersion() = 0;
    // Shows the help file for a help command (11: its contents); dwData is left out by the shell.
    virtual void WinHelp(QWidget* hWnd, const QString& sHelpFile, int32_t wCommand,
                         const QVariant& dwData = QVariant()) = 0;
};

} // namespace qvHelp
