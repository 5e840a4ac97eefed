// Fixture component: a counter with an event, a failing member and a destruction probe.
#include "FixtureInterfaces.h"

#include "com/Component.h"

namespace fxAlpha {

// Bump announces a new value through the Changed event before storing it, so a listener can refuse
// it, while setValue stores directly and raises nothing. The destructor reports the object's end
// through the hook left by setOnDestroy.
class CServer : public com::ComObject<fx::ICounter, fx::INamed, fx::ILifeProbe, com::EventSource<fx::CounterEvents>> {
public:
    ~CServer() override
    {
        if (onDestroy_)
            onDestroy_(context_);
    }
    int32_t Value() override { return value_; }
    void setValue(int32_t RHS) override { value_ = RHS; }
    int32_t Bump(int32_t inBy) override
    {
        int32_t next = value_ + inBy;
        bool cancel = false;
        // Raised before the store: from 5, Bump(2) announces 7 while Value() still gives 5. If
        // cancel comes back true, 5 stays and is returned.
        raise(&fx::CounterEvents::Changed, next, cancel);
        if (!cancel)
            value_ = next;
        return value_;
    }
    void Fail() override
    {
        throw com::ComError(1234, QStringLiteral("fxAlpha.CServer"), QStringLiteral("bump refused"));
    }
    QString Name() override { return com::componentName() + QLatin1Char(' ') + com::versionText(); }
    void setOnDestroy(void (*fn)(void*), void* context) override
    {
        // One hook is held: a later call replaces it, and null turns it off. The context must stay
        // valid until the destructor hands it back.
        onDestroy_ = fn;
        context_ = context;
    }

private:
    int32_t value_ = 0;
    void (*onDestroy_)(void*) = nullptr;
    void* context_ = nullptr;
};

} // namespace fxAlpha

QV_CLASS_TABLE(QV_CLASS("fxAlpha.CServer", fx::CLSID_Alpha, fxAlpha::CServer))
