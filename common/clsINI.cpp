// clsINI over the platform's profile functions, reporting through the holding component's session.
#include "clsINI.h"

#include "ErrorReporting.h"
#include "com/Component.h"
#include "profile/ProfileStrings.h"

#include <QDir>
#include <QFileInfo>

namespace qvcommon {

namespace {

const QString MODULE = QStringLiteral("clsINI:");
const QChar SEPARATOR(u'\0');

} // namespace

clsINI::clsINI()
{
    try {
        ResetINIFilePath();
    } catch (...) {
    }
}

void clsINI::ResetINIFilePath()
{
    try {
        iniFile_ = QDir(com::programFolder()).filePath(com::componentName() + QStringLiteral(".ini"));
    } catch (...) {
        reraise(MODULE, QStringLiteral("ResetINIFilePath"));
    }
}

QString clsINI::fileOf(const QString& INIFileLoc) const
{
    return INIFileLoc.isEmpty() ? iniFile_ : INIFileLoc;
}

// The file read is the file primed, so a call with its own file never makes an empty INIFile.
// A file that exists is read as it is, and one that cannot be made reads as empty: a file or
// folder installed read-only still answers every lookup.
void clsINI::primeINIFile(const QString& file)
{
    try {
        const QFileInfo info(file);
        if (info.isFile())
            return;
        if (!info.exists() && info.absoluteDir().exists() && !QFileInfo(info.absolutePath()).isWritable())
            return;
        profile::touchFile(file);
    } catch (...) {
        reraise(MODULE, QStringLiteral("primeINIFile"));
    }
}

void clsINI::CreateKeyValue(const QString& section, const QString& key, const QString& value, const QString& INIFileLoc)
{
    try {
        profile::writeString(fileOf(INIFileLoc), section, key, value);
    } catch (...) {
        reraise(MODULE, QStringLiteral("CreateKeyValue"));
    }
}

void clsINI::CreateKey(const QString& section, const QString& key, const QString& INIFileLoc)
{
    try {
        profile::writeString(fileOf(INIFileLoc), section, key, QString());
    } catch (...) {
        reraise(MODULE, QStringLiteral("CreateKey"));
    }
}

QString clsINI::GetKeyValue(const QString& section, const QString& key, const QString& INIFileLoc)
{
    try {
        const QString file = fileOf(INIFileLoc);
        primeINIFile(file);
        return profile::readString(file, section, key);
    } catch (...) {
        reraise(MODULE, QStringLiteral("GetKeyValue"));
    }
}

QString clsINI::GetKeysInSection(const QString& section, const QString& INIFileLoc)
{
    try {
        const QString file = fileOf(INIFileLoc);
        primeINIFile(file);
        const QStringList names = profile::keyNames(file, section);
        return names.isEmpty() ? defaultReturnValue_ : names.join(SEPARATOR);
    } catch (...) {
        reraise(MODULE, QStringLiteral("GetKeysInSection"));
    }
}

QString clsINI::GetSections(const QString& INIFileLoc)
{
    try {
        const QString file = fileOf(INIFileLoc);
        primeINIFile(file);
        const QStringList names = profile::sectionNames(file);
        return names.isEmpty() ? defaultReturnValue_ : names.join(SEPARATOR);
    } catch (...) {
        reraise(MODULE, QStringLiteral("GetSections"));
    }
}

void clsINI::DeleteKeyValue(const QString& section, const QString& key, const QString& INIFileLoc)
{
    try {
        profile::writeString(fileOf(INIFileLoc), section, key, QString());
    } catch (...) {
        reraise(MODULE, QStringLiteral("DeleteKeyValue"));
    }
}

void clsINI::DeleteKey(const QString& section, const QString& key, const QString& INIFileLoc)
{
    try {
        profile::removeKey(fileOf(INIFileLoc), section, key);
    } catch (...) {
        reraise(MODULE, QStringLiteral("DeleteKey"));
    }
}

void clsINI::DeleteSection(const QString& section, const QString& INIFileLoc)
{
    try {
        profile::removeSection(fileOf(INIFileLoc), section);
    } catch (...) {
        reraise(MODULE, QStringLiteral("DeleteSection"));
    }
}

// A new name that differs only in letter case names the same entry: copying and then
// removing would remove the value itself, so the entry stays as it is.
void clsINI::RenameKey(const QString& section, const QString& CurrentKey, const QString& NewKey,
                       const QString& INIFileLoc)
{
    try {
        const QString file = fileOf(INIFileLoc);
        primeINIFile(file);
        if (CurrentKey.trimmed().compare(NewKey.trimmed(), Qt::CaseInsensitive) == 0)
            return;
        CreateKeyValue(section, NewKey, GetKeyValue(section, CurrentKey, file), file);
        DeleteKey(section, CurrentKey, file);
    } catch (...) {
        reraise(MODULE, QStringLiteral("RenameKey"));
    }
}

// Every entry is copied before the old section goes, so a failing copy loses nothing.
void clsINI::RenameSection(const QString& CurrentSection, const QString& NewSection, const QString& INIFileLoc)
{
    try {
        const QString file = fileOf(INIFileLoc);
        primeINIFile(file);
        if (CurrentSection.trimmed().compare(NewSection.trimmed(), Qt::CaseInsensitive) == 0)
            return;
        for (const QString& name : profile::keyNames(file, CurrentSection))
            CreateKeyValue(NewSection, name, GetKeyValue(CurrentSection, name, file), file);
        DeleteSection(CurrentSection, file);
    } catch (...) {
        reraise(MODULE, QStringLiteral("RenameSection"));
    }
}

} // namespace qvcommon
