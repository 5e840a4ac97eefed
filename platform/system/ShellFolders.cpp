// Special folders from the XDG base and user folders.
#include "system/ShellFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace sys {

namespace {

QString home()
{
    return QDir::homePath();
}

QString xdg(const char* variable, const QString& fallback)
{
    const QString v = qEnvironmentVariable(variable);
    return v.isEmpty() ? fallback : v;
}

// A user folder: its XDG variable, else Qt's reading of user-dirs.dirs.
QString userDir(const char* variable, QStandardPaths::StandardLocation location)
{
    const QString v = qEnvironmentVariable(variable);
    return v.isEmpty() ? QStandardPaths::writableLocation(location) : v;
}

QString folderOf(int32_t csidl)
{
    const QString config = xdg("XDG_CONFIG_HOME", home() + QLatin1String("/.config"));
    const QString data = xdg("XDG_DATA_HOME", home() + QLatin1String("/.local/share"));
    switch (csidl) {
    case 0x00: // desktop
    case 0x10: // desktop directory
        return userDir("XDG_DESKTOP_DIR", QStandardPaths::DesktopLocation);
    case 0x05: // personal
    case 0x0C: // my documents
        return userDir("XDG_DOCUMENTS_DIR", QStandardPaths::DocumentsLocation);
    case 0x0D: // my music
        return userDir("XDG_MUSIC_DIR", QStandardPaths::MusicLocation);
    case 0x0E: // my video
        return userDir("XDG_VIDEOS_DIR", QStandardPaths::MoviesLocation);
    case 0x27: // my pictures
        return userDir("XDG_PICTURES_DIR", QStandardPaths::PicturesLocation);
    case 0x15: // templates
        return xdg("XDG_TEMPLATES_DIR", home() + QLatin1String("/Templates"));
    case 0x02: // programs
    case 0x0B: // start menu
        return data + QLatin1String("/applications");
    case 0x07: // startup
        return config + QLatin1String("/autostart");
    case 0x14: // fonts
        return data + QLatin1String("/fonts");
    case 0x1A: // application data
        return config;
    case 0x1C: // local application data
        return data;
    case 0x20: // internet cache
        return xdg("XDG_CACHE_HOME", home() + QLatin1String("/.cache"));
    case 0x28: // profile
        return home();
    case 0x23: // common application data
        return QStringLiteral("/etc/xdg");
    case 0x16: // common start menu
    case 0x17: // common programs
        return QStringLiteral("/usr/share/applications");
    case 0x26: // program files
    case 0x2A: // program files x86
        return QStringLiteral("/usr");
    case 0x2E: // common documents: the folder the user shares
        return xdg("XDG_PUBLICSHARE_DIR", home() + QLatin1String("/Public"));
    default:
        return QString();
    }
}

} // namespace

int32_t shellFolderPath(int32_t folder, QString& path)
{
    path.clear();
    QString p = folderOf(folder & ~FolderFlagMask);
    if (p.isEmpty())
        return FolderUnknown;
    p = QDir::cleanPath(p);
    if (!QDir(p).exists()) {
        if (!(folder & FolderFlagCreate) || !QDir().mkpath(p))
            return FolderMissing;
    }
    path = p;
    return FolderFound;
}

} // namespace sys
