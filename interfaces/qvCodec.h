// Class ids, enumerations, class interfaces and events of the zip wrapper.
#pragma once

#include "com/Unknown.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace qvCodec {

inline constexpr com::Guid CLSID_cInfoZip_Unzip{"{BE304687-6BCE-404D-8785-0A6DFD5D333B}"};
inline constexpr com::Guid CLSID_cInfoZip_Zip{"{5FDCB1A0-0E10-4BEB-93D2-A89BAC42C8F7}"};

// A higher number means fewer messages. EZPMsgLevel has the same numbers but is a separate type,
// so a level for one class needs a cast to be used with the other.
enum EUZMsgLevel : int32_t {
    euzAllMessages = 0,
    euzPartialMessages = 1,
    euzNoMessages = 2,
};

// The numbers start at 100 and skip 101, and zero is not among them, so a response variable has to
// be set to a named value before it is used.
enum EUZOverWriteResponse : int32_t {
    euzDoNotOverwrite = 100,
    euzOverwriteThisFile = 102,
    euzOverwriteAllFiles = 103,
    euzOverwriteNone = 104,
};

enum EZPMsgLevel : int32_t {
    ezpAllMessages = 0,
    ezpPartialMessages = 1,
    ezpNoMessages = 2,
};

// The entry members read a table, which sets the order of calls: setZipFile, then Directory, then
// the entries and setFileSelected, then Unzip. Naming the zip file again empties the table, so
// indexes and selections from before no longer hold and Directory must run again.
struct IcInfoZip_Unzip : com::IUnknown {
    static constexpr com::Guid IID{"{3E2E6893-4205-4E23-9F34-A7E698637881}"};
    virtual bool ExtractOnlyNewer() = 0;
    virtual void setExtractOnlyNewer(bool RHS) = 0;
    virtual bool SpaceToUnderScore() = 0;
    virtual void setSpaceToUnderScore(bool RHS) = 0;
    virtual bool PromptToOverwrite() = 0;
    virtual void setPromptToOverwrite(bool RHS) = 0;
    virtual EUZMsgLevel MessageLevel() = 0;
    virtual void setMessageLevel(EUZMsgLevel RHS) = 0;
    virtual bool TestZip() = 0;
    virtual void setTestZip(bool RHS) = 0;
    virtual bool UseFolderNames() = 0;
    virtual void setUseFolderNames(bool RHS) = 0;
    virtual bool OverwriteExisting() = 0;
    virtual void setOverwriteExisting(bool RHS) = 0;
    virtual bool ConvertCRToCRLF() = 0;
    virtual void setConvertCRToCRLF(bool RHS) = 0;
    virtual bool CaseSensitiveFileNames() = 0;
    virtual void setCaseSensitiveFileNames(bool RHS) = 0;
    // Also the last index of the entry members: a loop runs from 1 up to and including this count,
    // and not at all when it is 0.
    virtual int32_t FileCount() = 0;
    // lIndex counts from 1.
    virtual QString Filename(int32_t lIndex) = 0;
    virtual QString FileDirectory(int32_t lIndex) = 0;
    // A signed 32-bit number, as is the packed size, so 2147483647 is the largest it can give.
    virtual int32_t FileSize(int32_t lIndex) = 0;
    virtual int32_t FilePackedSize(int32_t lIndex) = 0;
    virtual int32_t FileCompressionRatio(int32_t lIndex) = 0;
    virtual QDateTime FileDate(int32_t lIndex) = 0;
    // The checksum uses all 32 bits but comes back signed, so half of the possible values are
    // negative: 0xFFFFFFFF reads as -1. Cast to uint32_t before printing it or comparing it with
    // an unsigned checksum.
    virtual int32_t FileCRC(int32_t lIndex) = 0;
    virtual QString FileCompressionMethod(int32_t lIndex) = 0;
    virtual bool FileEncrypted(int32_t lIndex) = 0;
    virtual bool FileSelected(int32_t lIndex) = 0;
    virtual void setFileSelected(int32_t lIndex, bool RHS) = 0;
    // Fills the entry table.
    virtual int32_t Directory() = 0;
    virtual bool Unzip() = 0;
    virtual void setUnzipFolder(const QString& RHS) = 0;
    virtual QString UnzipFolder() = 0;
    virtual QString ZipFile() = 0;
    // All five results come back through references, so the caller passes variables even for those
    // it does not need.
    virtual void GetVersion(int32_t& lMajor, int32_t& lMinor, int32_t& lRevision, QDateTime& dDate,
                            QString& sExtraInfo) = 0;
    // Also empties the entry table.
    virtual void setZipFile(const QString& RHS) = 0;
};

// Raised only from inside a run.
struct cInfoZip_UnzipEvents : com::IUnknown {
    static constexpr com::Guid IID{"{0C2DFD77-5AF4-4A41-982C-D1CD96A91E11}"};
    // The handler answers by writing to bCancel, so the run has to wait for it to return. A
    // handler that leaves bCancel alone leaves the value the run put there.
    virtual void Cancel(const QString& sMsg, bool& bCancel) = 0;
    virtual void OverwritePrompt(const QString& sFIle, EUZOverWriteResponse& eResponse) = 0;
    // Two answers in one call: the password text, or bCancel set to true when there is none to
    // give.
    virtual void PasswordRequest(QString& sPassword, bool& bCancel) = 0;
    virtual void Progress(int32_t lCount, const QString& sMsg) = 0;
};

// Zip and Delete take no arguments, so the file, the base path, the options and the file specs
// must be in place before either is called.
struct IcInfoZip_Zip : com::IUnknown {
    static constexpr com::Guid IID{"{C23C4DE9-016D-4155-8367-C8535BB38D83}"};
    virtual QString ZipFile() = 0;
    virtual void setZipFile(const QString& RHS) = 0;
    virtual QString BasePath() = 0;
    virtual void setBasePath(const QString& RHS) = 0;
    // The getter is spelled Encrpyt, the setter Encrypt: two separate members.
    virtual bool Encrpyt() = 0;
    virtual void setEncrypt(bool RHS) = 0;
    virtual bool IncludeSystemAndHiddenFiles() = 0;
    virtual void setIncludeSystemAndHiddenFiles(bool RHS) = 0;
    virtual bool StoreVolumeLabel() = 0;
    virtual void setStoreVolumeLabel(bool RHS) = 0;
    virtual bool StoreDirectories() = 0;
    virtual void setStoreDirectories(bool RHS) = 0;
    virtual bool StoreFolderNames() = 0;
    virtual void setStoreFolderNames(bool RHS) = 0;
    virtual bool RecurseSubDirs() = 0;
    virtual void setRecurseSubDirs(bool RHS) = 0;
    virtual bool UpdateOnlyIfNewer() = 0;
    virtual void setUpdateOnlyIfNewer(bool RHS) = 0;
    virtual bool FreshenFiles() = 0;
    virtual void setFreshenFiles(bool RHS) = 0;
    virtual EZPMsgLevel MessageLevel() = 0;
    virtual void setMessageLevel(EZPMsgLevel RHS) = 0;
    virtual bool ConvertCRLFToLF() = 0;
    virtual void setConvertCRLFToLF(bool RHS) = 0;
    virtual bool ConvertLFToCRLF() = 0;
    virtual void setConvertLFToCRLF(bool RHS) = 0;
    // Call this before building a new set of specs on an object that was used before.
    virtual void ClearFileSpecs() = 0;
    virtual int32_t AddFileSpec(const QString& sSpec) = 0;
    // FileSpec counts from 1, so this is also the highest index to ask it for.
    virtual int32_t FileSpecCount() = 0;
    // nIndex counts from 1; a variant holding the text.
    virtual QVariant FileSpec(int32_t nIndex) = 0;
    virtual bool AllowAppend() = 0;
    virtual void setAllowAppend(bool RHS) = 0;
    // Unlike Unzip, it returns no success flag, and neither does Delete.
    virtual void Zip() = 0;
    virtual void Delete() = 0;
};

// The three events have the same form as their unzip counterparts, but the interface has its own
// id, so a handler for one does not serve the other. There is no overwrite question here.
struct cInfoZip_ZipEvents : com::IUnknown {
    static constexpr com::Guid IID{"{1D6E6DDD-D050-4FE6-B504-88B39199F16B}"};
    virtual void Cancel(const QString& sMsg, bool& bCancel) = 0;
    virtual void PasswordRequest(QString& sPassword, bool& bCancel) = 0;
    virtual void Progress(int32_t lCount, const QString& sMsg) = 0;
};

} // namespace qvCodec
