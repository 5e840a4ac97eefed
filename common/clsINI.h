// clsINI: one INI file read and written through the profile functions, nothing held between calls.
#pragma once

#include <QString>

namespace qvcommon {

// Every member goes to the file when it is called. `INIFileLoc`, when given and not empty,
// names the file of that one call instead of INIFile. Lists hold the names in file order
// separated by U+0000, without one after the last.
class clsINI {
public:
    clsINI();

    QString INIFile() const { return iniFile_; }
    void setINIFile(const QString& INIFileIn) { iniFile_ = INIFileIn; }
    QString DefaultReturnValue() const { return defaultReturnValue_; }
    void setDefaultReturnValue(const QString& RetVal) { defaultReturnValue_ = RetVal; }

    // The library's folder, its name and ".ini".
    void ResetINIFilePath();
    void CreateKeyValue(const QString& section, const QString& key, const QString& value,
                        const QString& INIFileLoc = QString());
    void CreateKey(const QString& section, const QString& key, const QString& INIFileLoc = QString());
    QString GetKeyValue(const QString& section, const QString& key, const QString& INIFileLoc = QString());
    // DefaultReturnValue when the section has no entries.
    QString GetKeysInSection(const QString& section, const QString& INIFileLoc = QString());
    QString GetSections(const QString& INIFileLoc = QString());
    // The entry stays, with nothing after its "=".
    void DeleteKeyValue(const QString& section, const QString& key, const QString& INIFileLoc = QString());
    void DeleteKey(const QString& section, const QString& key, const QString& INIFileLoc = QString());
    void DeleteSection(const QString& section, const QString& INIFileLoc = QString());
    void RenameKey(const QString& section, const QString& CurrentKey, const QString& NewKey,
                   const QString& INIFileLoc = QString());
    void RenameSection(const QString& CurrentSection, const QString& NewSection, const QString& INIFileLoc = QString());

private:
    QString fileOf(const QString& INIFileLoc) const;
    // Makes sure the file about to be read exists.
    void primeINIFile(const QString& file);

    QString iniFile_;
    QString defaultReturnValue_;
};

} // namespace qvcommon
