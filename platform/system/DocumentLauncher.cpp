// Opens documents and addresses through the desktop's services.
#include "system/DocumentLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace sys {

bool openDocument(const QString& document, const QString& workingFolder)
{
    // A path is opened as it is: a "%NAME%" in it is part of the file's name.
    const QString doc = document.trimmed();
    if (doc.isEmpty())
        return false;
    // An address has a scheme of two letters or more ("C:" style roots are paths).
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(doc).hasMatch() && !doc.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(doc, QUrl::StrictMode);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
    QString path = doc.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QUrl(doc).toLocalFile() : document;
    const QDir base(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder);
    QFileInfo info(base, path);
    // A backslash stands for "/" only where no file has the name as written.
    if (!info.exists())
        info = QFileInfo(base, path.replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace sys
