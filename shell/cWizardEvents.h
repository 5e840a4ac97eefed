// The receiver of a wizard's two events for a host window or form of the shell.
#pragma once

#include "com/Events.h"
#include "com/Unknown.h"

#include <QPointer>

namespace qvShell {

// Hands WizardCancelled and WizardFinished on to the host's handlers. The host may go while
// the wizard still holds the receiver; a handler that lets the wizard go ends the connection
// that keeps the receiver, which therefore keeps itself for the length of the call.
template <class Host, class Events> class cWizardEvents : public com::ComObject<Events> {
public:
    using Handler = void (Host::*)();
    cWizardEvents(Host* host, Handler cancelled, Handler finished)
        : host_(host), cancelled_(cancelled), finished_(finished)
    {
    }
    void WizardCancelled() override { forward(cancelled_); }
    void WizardFinished() override { forward(finished_); }

private:
    void forward(Handler handler)
    {
        com::SelfRef keep(this);
        if (Host* host = host_.data())
            (host->*handler)();
    }
    QPointer<Host> host_;
    Handler cancelled_, finished_;
};

// Advises a new receiver of `Events` to `wizard` for `host`.
template <class Events, class Host, class Wizard>
com::EventConnection connectWizard(const com::ComPtr<Wizard>& wizard, Host* host,
                                   typename cWizardEvents<Host, Events>::Handler cancelled,
                                   typename cWizardEvents<Host, Events>::Handler finished)
{
    com::ComPtr<cWizardEvents<Host, Events>> sink(new cWizardEvents<Host, Events>(host, cancelled, finished));
    return com::EventConnection(wizard, sink);
}

} // namespace qvShell
