// Fixture qvRecorder: the default page, not modal, with two exports around a separator.
#include "fxPages.h"

namespace fxRecorder {
inline constexpr com::Guid CLSID_CServer{"{6C1D2E3F-4A5B-4C6D-8E7F-9A0B1C2D3E41}"};
class CServer : public fx::PageServer {
public:
    CServer()
        : PageServer(QStringLiteral("Recorder;qvRecorder;1*"), QStringLiteral("recorder"), false,
                     {QStringLiteral("&Sessions of the day"), QStringLiteral("-"), QStringLiteral("&Reminders")})
    {
    }
};
} // namespace fxRecorder

QV_CLASS_TABLE(QV_CLASS("qvRecorder.CServer", fxRecorder::CLSID_CServer, fxRecorder::CServer))
