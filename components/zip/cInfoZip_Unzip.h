// cInfoZip_Unzip: lists a zip archive into a table and extracts the selected entries.
#pragma once

#include "qvCodec.h"

#include "com/Events.h"
#include "com/Unknown.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>

// Declares an unzip object that keeps its options in one struct, the archive's contents in a table
// of entries, and the progress of a run in a separate Run. The option properties only read and
// write m_DCL, while the File... properties look up one row of m_entries by index. Directory and
// Unzip are the working calls. The private helpers pass a Run along by reference, and an
// Extraction describes the single entry being handled, from its name in the archive to its target
// on disk.
class QSaveFile;

// Declaring the libzip handles here keeps zip.h out of every file that includes this header.
typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

namespace qvCodec {

class cInfoZip_Unzip : public com::ComObject<IcInfoZip_Unzip, com::EventSource<cInfoZip_UnzipEvents>> {
public:
    // Options are stored as 0 or 1 in the library's integer fields, and any non-zero value reads
    // back as true.
    bool ExtractOnlyNewer() override { return m_DCL.ExtractOnlyNewer != 0; }
    void setExtractOnlyNewer(bool RHS) override { m_DCL.ExtractOnlyNewer = RHS ? 1 : 0; }
    bool SpaceToUnderScore() override { return m_DCL.SpaceToUnderscore != 0; }
    void setSpaceToUnderScore(bool RHS) override { m_DCL.SpaceToUnderscore = RHS ? 1 : 0; }
    bool PromptToOverwrite() override { return m_DCL.PromptToOverwrite != 0; }
    void setPromptToOverwrite(bool RHS) override { m_DCL.PromptToOverwrite = RHS ? 1 : 0; }
    // The level is kept as a plain number and cast back without a range check, so whatever was set
    // is what is returned.
    EUZMsgLevel MessageLevel() override { return static_cast<EUZMsgLevel>(m_DCL.fQuiet); }
    void setMessageLevel(EUZMsgLevel RHS) override { m_DCL.fQuiet = RHS; }
    bool TestZip() override { return m_DCL.ntflag != 0; }
    void setTestZip(bool RHS) override { m_DCL.ntflag = RHS ? 1 : 0; }
    bool UseFolderNames() override { return m_DCL.ndflag != 0; }
    void setUseFolderNames(bool RHS) override { m_DCL.ndflag = RHS ? 1 : 0; }
    bool OverwriteExisting() override { return m_DCL.noflag != 0; }
    void setOverwriteExisting(bool RHS) override { m_DCL.noflag = RHS ? 1 : 0; }
    bool ConvertCRToCRLF() override { return m_DCL.naflag != 0; }
    void setConvertCRToCRLF(bool RHS) override { m_DCL.naflag = RHS ? 1 : 0; }
    bool CaseSensitiveFileNames() override { return m_DCL.C_flag != 0; }
    void setCaseSensitiveFileNames(bool RHS) override { m_DCL.C_flag = RHS ? 1 : 0; }

    int32_t FileCount() override { return static_cast<int32_t>(m_entries.size()); }
    // The row properties pass their own name with the index, so the shared lookup knows which
    // property was asked for.
    QString Filename(int32_t lIndex) override { return entry(lIndex, "Filename").name; }
    QString FileDirectory(int32_t lIndex) override { return entry(lIndex, "FileDirectory").folder; }
    // The table holds sizes as 64-bit values but this returns 32 bits, so a size above 2147483647
    // cannot be returned exactly. The same goes for the packed size.
    int32_t FileSize(int32_t lIndex) override;
    int32_t FilePackedSize(int32_t lIndex) override;
    int32_t FileCompressionRatio(int32_t lIndex) override { return entry(lIndex, "FileCompressionRatio").ratio; }
    QDateTime FileDate(int32_t lIndex) override { return entry(lIndex, "FileDate").date; }
    int32_t FileCRC(int32_t lIndex) override { return entry(lIndex, "FileCRC").crc; }
    QString FileCompressionMethod(int32_t lIndex) override { return entry(lIndex, "FileCompressionMethod").method; }
    bool FileEncrypted(int32_t lIndex) override { return entry(lIndex, "FileEncrypted").encrypted; }
    bool FileSelected(int32_t lIndex) override { return entry(lIndex, "FileSelected").selected; }
    // Writes through the reference that entry returns, so the change lands in the table itself and
    // not in a copy.
    void setFileSelected(int32_t lIndex, bool RHS) override { entry(lIndex, "FileSelected").selected = RHS; }

    int32_t Directory() override;
    bool Unzip() override;
    void setUnzipFolder(const QString& RHS) override { m_sUnzipFolder = RHS; }
    QString UnzipFolder() override { return m_sUnzipFolder; }
    QString ZipFile() override { return m_sZipFile; }
    void GetVersion(int32_t& lMajor, int32_t& lMinor, int32_t& lRevision, QDateTime& dDate,
                    QString& sExtraInfo) override;
    void setZipFile(const QString& RHS) override;

private:
    // The options handed to the library at every run; the field names are the library's.
    struct DCL {
        int32_t ExtractOnlyNewer = 0;
        int32_t SpaceToUnderscore = 0;
        int32_t PromptToOverwrite = 0;
        int32_t fQuiet = 0;
        int32_t ntflag = 0;
        int32_t nvflag = 0;
        int32_t ndflag = 0;
        int32_t noflag = 0;
        int32_t naflag = 0;
        int32_t C_flag = 0;
        QString lpszZipFN;
        QString lpszExtractDir;
    };
    struct Entry {
        QString name;
        QString folder; // "\" between folders, none at the end
        qint64 size = 0;
        qint64 packedSize = 0;
        int32_t ratio = 0;
        QString method;
        QDateTime date;
        int32_t crc = 0;
        bool encrypted = false;
        // Entries start out selected, so a caller clears the ones it does not want.
        bool selected = true;
    };
    // Overwrite answers that hold for the rest of a run.
    enum class Standing { Ask, All, None };
    // A fresh Run starts with no standing overwrite answer and no password, so neither carries
    // over from an earlier one.
    struct Run {
        zip_t* za = nullptr;
        QStringList include;
        int32_t result = 0;
        Standing overwrite = Standing::Ask;
        QByteArray password; // the last one that opened an entry
        bool passwordRefused = false;
    };

    // The reference points into m_entries and must not be kept across a change to that list.
    Entry& entry(int32_t lIndex, const char* member);
    int32_t RunUnzip(const QStringList& includeNames);
    int32_t listEntries(Run& run);
    int32_t extractEntries(Run& run);
    // One entry on its way out: what the archive states of it and where it goes.
    struct Extraction {
        int64_t index = 0;
        QString archiveName;
        QString base;   // the folder unpacked into
        QString target; // the file or folder written
        QDateTime stamp;
        quint64 size = 0; // as the archive states it
        bool isFolder = false;
        bool encrypted = false;
        bool stored = false;
    };
    // How reading an entry through to its end went.
    enum class Copy { Done, ReadFailed, WriteFailed, NotOpened };

    void extractOne(Run& run, int64_t index, const QString& archiveName);
    // Fills x for the later steps, which take it as const.
    bool describeEntry(Run& run, int64_t index, const QString& archiveName, Extraction& x);
    void refuseOutside(Run& run, const Extraction& x);
    void testEntry(Run& run, const Extraction& x);
    void createFolder(Run& run, const Extraction& x);
    bool mayReplace(Run& run, const Extraction& x);
    bool hasRoomFor(Run& run, const Extraction& x);
    bool createParent(Run& run, const Extraction& x);
    void writeEntry(Run& run, const Extraction& x);
    // Gives two answers: the return value and, separately, convert.
    bool isConvertibleText(Run& run, const Extraction& x, bool& convert);
    // A QSaveFile writes to a temporary file and replaces the target only on commit, so until then
    // an existing target keeps its old contents.
    bool keepWritten(Run& run, const Extraction& x, QSaveFile& out, Copy copied, const QString& readError);
    // The bytes go to sink as pointer and length, which leaves their use to the caller. The Copy
    // value tells failures to open, read and write apart.
    Copy copyEntry(Run& run, const Extraction& x, const std::function<bool(const char*, qsizetype)>& sink,
                   QString& readError);
    bool mayOverwrite(Run& run, const QString& target);
    // The handle returned is a raw libzip one and has to be closed with zip_fclose.
    zip_file_t* openEntry(Run& run, int64_t index, const QString& archiveName, bool encrypted);
    void message(const QString& text, bool problem);
    void raiseProgress(const QString& text);
    bool raiseCancel(const QString& name);
    EUZOverWriteResponse raiseOverwritePrompt(const QString& file);
    // The separate flag lets a refusal be told apart from an empty password.
    QByteArray raisePasswordRequest(bool& refused);

    DCL m_DCL;
    QString m_sZipFile;
    QString m_sUnzipFolder;
    QList<Entry> m_entries;
    bool m_running = false;
};

} // namespace qvCodec
