// Alerts raised by start-up and schema components, their receiver, and the start-up object role.
#pragma once

#include "com/Unknown.h"

#include <QString>
#include <cstdint>

struct IQuorvaleGlobalSession;

// The receiver of alerts (the shell's start-up form).
struct IQuorvaleAlertEvents : com::IUnknown {
    static constexpr com::Guid IID{"{0DB79AA6-D4F3-4A73-8DAC-BF6E68741376}"};
    virtual void RaiseAlert(const QString& sTitle, const QString& sDetails, int32_t nAlertType) = 0;
};

struct IQuorvaleAlertsSupplier : com::IUnknown {
    static constexpr com::Guid IID{"{25F53537-1475-4FD6-89F6-01E42545C616}"};
    virtual void HookEvents(const com::ComPtr<IQuorvaleAlertEvents>& oEventsConsumer) = 0;
};

// No component implements it; the shell fixes only its identifier and first member.
struct IQuorvaleStartupObject : com::IUnknown {
    static constexpr com::Guid IID{"{83449210-38D9-429F-8F82-41DC795C8774}"};
    virtual void OnStartup(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
};
