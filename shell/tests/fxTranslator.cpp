// Fixture translator (qvTranslator.CServer): QV_FX_TRANSLATOR on, off, none (no interface) or fail.
#include "FixtureLog.h"

#include "com/Component.h"
#include "qvTranslate.h"

namespace fxTranslator {

// Translates one label and one message and answers everything else with empty text, which stands
// for "no translation". The mode in QV_FX_TRANSLATOR is read afresh at each question, so a test
// can switch it after the object exists; "fail" matters solely during construction.
class CServer : public com::ComObject<IQuorvaleTranslator> {
public:
    CServer()
    {
        if (fx::mode("QV_FX_TRANSLATOR") == QLatin1String("fail"))
            throw com::ComError(com::ERR_CANNOT_CREATE, QStringLiteral("qvTranslator.CServer"));
        fx::log(QStringLiteral("translator created"));
    }
    ~CServer() override { fx::log(QStringLiteral("translator released")); }

    void* QueryInterface(const com::Guid& iid) override
    {
        // In mode "none" the object exists but denies its main interface; other interfaces are
        // still answered.
        if (iid == IQuorvaleTranslator::IID && fx::mode("QV_FX_TRANSLATOR") == QLatin1String("none"))
            return nullptr;
        return ComObject::QueryInterface(iid);
    }
    bool IsTranslating(const com::ComPtr<IQuorvaleGlobalSession>&) override
    {
        fx::log(QStringLiteral("translator asked"));
        return fx::mode("QV_FX_TRANSLATOR") == QLatin1String("on");
    }
    QString TranslateLabel(const QString& inText) override
    {
        // The %T and the & are left in the text on purpose, as filling and escaping them is the
        // caller's work.
        return inText == QLatin1String("Save") ? QStringLiteral("Sichern %T & mehr") : QString();
    }
    QString TranslateMessage(const QString& oINID, const QString& inComponent) override
    {
        if (oINID == QLatin1String("101"))
            return QStringLiteral("Nachricht von %1 & %T").arg(inComponent);
        return QString();
    }
};

} // namespace fxTranslator

QV_CLASS_TABLE(QV_CLASS("qvTranslator.CServer", qvTranslate::CLSID_CServer, fxTranslator::CServer))
