// Recognising a running copy of the program and handing it the user's second start.
#pragma once

#include "Export.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace sys {

// One local socket per registry store (its name is derived from the store's path), so
// copies that use different stores never see each other.
class QV_PLATFORM_EXPORT SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket name for the current registry store.
    static QString socketName();
    // True when a running copy answers on the socket.
    bool isRunning() const;
    // Asks the running copy to restore and bring forward its window; false when none answered.
    bool activateRunning() const;
    // Starts answering as the running copy; false when another copy already does.
    bool listen();
    bool isListening() const;

signals:
    // A second copy asked this one to show itself.
    void activationRequested();

private:
    QLocalServer* server_ = nullptr;
};

} // namespace sys
