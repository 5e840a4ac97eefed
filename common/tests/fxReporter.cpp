// Fixture component with its own copy of common/: its own session, name and version.
#include "ReporterFixture.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "com/Component.h"

namespace fxReporter {

class CServer : public com::ComObject<fx::IReporter> {
public:
    void Keep(const com::ComPtr<IQuorvaleGlobalSession>& obj) override { qvcommon::setSession(obj); }
    void Fail() override
    {
        try {
            throw com::ComError(com::ERR_FILE_NOT_FOUND, QStringLiteral("fxReporter"));
        } catch (...) {
            qvcommon::reraise(QStringLiteral("CServer"), QStringLiteral("IReporter_Fail"));
        }
    }
};

} // namespace fxReporter

QV_CLASS_TABLE(QV_CLASS("fxReporter.CServer", fx::CLSID_Reporter, fxReporter::CServer))
