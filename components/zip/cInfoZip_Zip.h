// cInfoZip_Zip: adds files to a zip archive, or deletes entries from one, by file specifications.
#pragma once

#include "qvCodec.h"

#include "com/Events.h"
#include "com/Unknown.h"

#include <QList>
#include <QStringList>

#include <deque>

// Declares a zip object whose properties fill an option struct and a list of file specs, which Zip
// and Delete then work through. Both calls share RunZip, which creates a Run for the open archive
// and passes it to the adding or deleting helpers. Options and specs belong to the object and last
// from run to run, while the handle, buffers and password belong to a single Run. Set the zip file
// name and the specs before calling either.
typedef struct zip zip_t;

namespace qvCodec {

// A failed Zip or Delete is raised with number ZIP_ERROR_BASE plus the zip library's result
// (0x8004000C "Nothing to do", ...), source "qvCodec.cInfoZip_Zip.Zip" or ".Delete".
class cInfoZip_Zip : public com::ComObject<IcInfoZip_Zip, com::EventSource<cInfoZip_ZipEvents>> {
public:
    cInfoZip_Zip();

    QString ZipFile() override { return m_sZipFile; }
    void setZipFile(const QString& RHS) override { m_sZipFile = RHS; }
    QString BasePath() override { return m_ZPOPT.szRootDir; }
    void setBasePath(const QString& RHS) override { m_ZPOPT.szRootDir = RHS; }
    bool Encrpyt() override { return m_ZPOPT.fEncrypt != 0; }
    void setEncrypt(bool RHS) override { m_ZPOPT.fEncrypt = RHS ? 1 : 0; }
    bool IncludeSystemAndHiddenFiles() override { return m_ZPOPT.fSystem != 0; }
    void setIncludeSystemAndHiddenFiles(bool RHS) override { m_ZPOPT.fSystem = RHS ? 1 : 0; }
    bool StoreVolumeLabel() override { return m_ZPOPT.fVolume != 0; }
    void setStoreVolumeLabel(bool RHS) override { m_ZPOPT.fVolume = RHS ? 1 : 0; }
    // The field says the opposite of the property, so getter and setter both invert it;
    // StoreFolderNames does the same with fJunkDir.
    bool StoreDirectories() override { return m_ZPOPT.fNoDirEntries == 0; }
    void setStoreDirectories(bool RHS) override { m_ZPOPT.fNoDirEntries = RHS ? 0 : 1; }
    bool StoreFolderNames() override { return m_ZPOPT.fJunkDir == 0; }
    void setStoreFolderNames(bool RHS) override { m_ZPOPT.fJunkDir = RHS ? 0 : 1; }
    bool RecurseSubDirs() override { return m_ZPOPT.fRecurse != 0; }
    // Recursion is stored as 2, not 1, so test this field against zero.
    void setRecurseSubDirs(bool RHS) override { m_ZPOPT.fRecurse = RHS ? 2 : 0; }
    bool UpdateOnlyIfNewer() override { return m_ZPOPT.fUpdate != 0; }
    void setUpdateOnlyIfNewer(bool RHS) override { m_ZPOPT.fUpdate = RHS ? 1 : 0; }
    bool FreshenFiles() override { return m_ZPOPT.fFreshen != 0; }
    void setFreshenFiles(bool RHS) override { m_ZPOPT.fFreshen = RHS ? 1 : 0; }
    EZPMsgLevel MessageLevel() override;
    void setMessageLevel(EZPMsgLevel RHS) override;
    bool ConvertCRLFToLF() override { return m_ZPOPT.fCRLF_LF != 0; }
    void setConvertCRLFToLF(bool RHS) override { m_ZPOPT.fCRLF_LF = RHS ? 1 : 0; }
    bool ConvertLFToCRLF() override { return m_ZPOPT.fLF_CRLF != 0; }
    void setConvertLFToCRLF(bool RHS) override { m_ZPOPT.fLF_CRLF = RHS ? 1 : 0; }
    // A run does not empty the list, so a second Zip uses the same specs again unless this is
    // called first.
    void ClearFileSpecs() override { m_specs.clear(); }
    int32_t AddFileSpec(const QString& sSpec) override;
    int32_t FileSpecCount() override { return static_cast<int32_t>(m_specs.size()); }
    QVariant FileSpec(int32_t nIndex) override;
    bool AllowAppend() override { return m_ZPOPT.fGrow == 1; }
    void setAllowAppend(bool RHS) override { m_ZPOPT.fGrow = RHS ? 1 : 0; }
    void Zip() override;
    void Delete() override;

private:
    // The options handed to the library at every run; the field names are the library's.
    struct ZPOPT {
        QString szRootDir;
        int32_t fEncrypt = 0;
        int32_t fSystem = 0;
        int32_t fVolume = 0;
        int32_t fNoDirEntries = 0;
        int32_t fVerbose = 0;
        int32_t fQuiet = 0;
        int32_t fCRLF_LF = 0;
        int32_t fLF_CRLF = 0;
        int32_t fJunkDir = 0;
        int32_t fGrow = 0;
        // Non-zero only while Delete is working; it selects deleting over adding in RunZip.
        int32_t fDeleteEntries = 0;
        int32_t fUpdate = 0;
        int32_t fFreshen = 0;
        int32_t fRecurse = 0;
    };
    // One file or folder found for the archive.
    struct Item {
        QString path; // absolute
        // Path inside the archive with "/" between steps, ending in "/" for a folder.
        QString entryName;
        bool isFolder = false;
    };
    struct Run {
        // Owned by RunZip, which closes or discards it; the helpers only borrow it.
        zip_t* za = nullptr;
        QString base;
        QString archivePath;
        // A deque leaves its earlier elements in place when it grows at the end, so pointers
        // handed to libzip stay valid.
        std::deque<QByteArray> buffers; // contents the archive reads when it is written
        QByteArray password;
        // Kept apart from the password so that an empty answer does not lead to a second request.
        bool passwordAsked = false;
    };
    // A failed run: the library's result and its text.
    struct Failure {
        // Added to ZIP_ERROR_BASE to form the error number that the caller sees.
        int32_t result;
        QString text;
    };

    void RunZip(const char* member);
    void addFiles(Run& run);
    void deleteEntries(Run& run);
    QList<Item> findItems(const Run& run, const QString& spec) const;
    // Returns an empty name for a path that gets no entry, which findItems then leaves out.
    QString entryNameOf(const Run& run, const QString& path, bool isFolder) const;
    void addItem(Run& run, const Item& item);
    // problem marks warnings and errors, which are still passed on at the partial level.
    void message(const QString& text, bool problem);
    void raiseProgress(const QString& text);
    bool raiseCancel(const QString& name);
    QByteArray raisePasswordRequest(bool& refused);

    QString m_sZipFile;
    ZPOPT m_ZPOPT;
    QStringList m_specs;
    // True during a run, to turn away calls made from event handlers.
    bool m_running = false;
};

} // namespace qvCodec
