// Opens documents and addresses through the desktop's services.
#include "system/DocumentLauncher.h"

#include "system/SystemInfo.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace sys {

bool openDocument(const QString& document, const QString& workingFolder)
{
    const QString doc = expandEnvironmentStrings(document).trimmed();
    if (doc.isEmpty())
        return false;
    // An address has a scheme of two letters or more ("C:" style roots are paths).
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(doc).hasMatch() && !doc.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(doc, QUrl::StrictMode);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
    QString path = doc.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QUrl(doc).toLocalFile() : doc;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(QDir(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder), path);
    if (!info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace sys
