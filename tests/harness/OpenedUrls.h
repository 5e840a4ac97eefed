// OpenedUrls: the addresses the desktop would open, caught for the test while it lives.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace qvtest {

// Handles the given schemes instead of the desktop, and gives them back when it goes, so that
// a failing assertion cannot leave the desktop pointing at a dead catcher.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    explicit OpenedUrls(QStringList schemes);
    ~OpenedUrls() override;

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url);

private:
    QStringList schemes_;
};

} // namespace qvtest
