// OpenedUrls: the addresses the desktop would open, caught for the test while it lives.
#include "OpenedUrls.h"

#include <QDesktopServices>

#include <utility>

namespace qvtest {

OpenedUrls::OpenedUrls(QStringList schemes) : schemes_(std::move(schemes))
{
    for (const QString& scheme : std::as_const(schemes_))
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

OpenedUrls::~OpenedUrls()
{
    for (const QString& scheme : std::as_const(schemes_))
        QDesktopServices::unsetUrlHandler(scheme);
}

void OpenedUrls::open(const QUrl& url)
{
    urls << url;
}

} // namespace qvtest
