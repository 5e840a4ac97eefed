// Recognising a running copy of the program and handing it the user's second start.
#pragma once

#include "Export.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace sys {

// One copy per registry store: the copy that holds the exclusive lock of the lock file beside
// the store runs, and answers on a local socket named from the store's path; copies that use
// different stores never see each other. The lock goes with the object (and with the process,
// however it ends), so a copy that ended abnormally leaves nothing that stops the next one.
class QV_PLATFORM_EXPORT SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket name for the current registry store.
    static QString socketName();
    // The lock file for the current registry store.
    static QString lockPath();
    // True when another copy holds the lock.
    bool isRunning() const;
    // Takes the lock when no other copy holds it: true when this copy is the one that runs.
    bool claim();
    // Asks the running copy to restore and bring forward its window; false when none answered.
    // A copy that holds the lock but does not answer yet (it is just starting) is waited for.
    bool activateRunning() const;
    // Claims and starts answering as the running copy; false when another copy runs.
    bool listen();
    bool isListening() const;

signals:
    // A second copy asked this one to show itself.
    void activationRequested();

private:
    QLocalServer* server_ = nullptr;
    int lock_ = -1; // the lock file held; -1 none yet
};

} // namespace sys
