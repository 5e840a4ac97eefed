// Archives made in the test, event sinks that record and answer, and file helpers.
#include "ArchiveFixture.h"

#include "com/Factory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <zip.h>

#include <stdexcept>

namespace codectest {

void makeArchive(const QString& path, const std::vector<Part>& parts)
{
    int err = 0;
    // ZIP_TRUNCATE drops the entries of a file already at this path, so a reused name starts
    // empty.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        throw std::runtime_error("cannot create test archive");
    for (const Part& p : parts) {
        zip_int64_t i;
        if (p.folder) {
            i = zip_dir_add(za, p.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 leaves the buffer with the caller. libzip reads it only in
            // zip_close, so parts must stay alive and unchanged until then.
            zip_source_t* src = zip_source_buffer(za, p.data.constData(), static_cast<zip_uint64_t>(p.data.size()), 0);
            i = zip_file_add(za, p.name.constData(), src, ZIP_FL_ENC_UTF_8);
            zip_set_file_compression(za, static_cast<zip_uint64_t>(i), p.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
            if (!p.password.isEmpty())
                zip_file_set_encryption(za, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256, p.password.constData());
        }
        if (i < 0)
            throw std::runtime_error(zip_strerror(za));
        if (p.time.isValid())
            zip_file_set_mtime(za, static_cast<zip_uint64_t>(i), static_cast<time_t>(p.time.toSecsSinceEpoch()), 0);
    }
    // Entries are only queued until here; this call compresses, encrypts and writes them.
    if (zip_close(za) != 0)
        throw std::runtime_error("cannot write test archive");
}

Stat statOf(const QString& archive, const QByteArray& name)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    Stat s;
    zip_stat_t st;
    // When the archive does not open or lacks the name, the result keeps its zeros.
    if (za && zip_stat(za, name.constData(), 0, &st) == 0) {
        s.packed = static_cast<qint64>(st.comp_size);
        s.crc = st.crc;
        // A local header has 30 fixed bytes followed by the name, so "data.txt" gives 38. This
        // holds for the first entry of an archive, with no extra field in its header.
        s.dataOffset = 30 + name.size();
    }
    if (za)
        zip_discard(za);
    return s;
}

bool aesSupported()
{
    // The argument 1 asks about encrypting, which makeArchive needs, not just about decrypting.
    return zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0;
}

QStringList filesBelow(const QString& folder)
{
    QStringList out;
    // Folders are not listed, so an empty result does not prove that no folder was made.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

void UnzipSink::Cancel(const QString& sMsg, bool& bCancel)
{
    cancels << sMsg;
    // The flag is only ever raised; otherwise it keeps the value it came with.
    if (cancelAt && cancelAt(sMsg))
        bCancel = true;
}

void UnzipSink::OverwritePrompt(const QString& sFIle, qvCodec::EUZOverWriteResponse& eResponse)
{
    // The prompt is recorded before the callback runs, so it is counted even when answerPrompt
    // throws. The list keeps the bare file name, while the callback gets the full path.
    prompts << QFileInfo(sFIle).fileName();
    if (answerPrompt)
        eResponse = answerPrompt(sFIle);
}

void UnzipSink::PasswordRequest(QString& sPassword, bool& /*bCancel*/)
{
    // Counted before answering, so requests without an answer show up in the total too.
    ++passwordRequests;
    if (answerPassword)
        sPassword = answerPassword();
}

void UnzipSink::Progress(int32_t lCount, const QString& sMsg)
{
    // progressToHost passes 1 with each text, so the count is not a running number.
    EXPECT_EQ(lCount, 1);
    progress << sMsg;
}

void ZipSink::Cancel(const QString& sMsg, bool& bCancel)
{
    cancels << sMsg;
    if (cancelAt && cancelAt(sMsg))
        bCancel = true;
}

void ZipSink::PasswordRequest(QString& sPassword, bool& /*bCancel*/)
{
    ++passwordRequests;
    sPassword = password;
}

void ZipSink::Progress(int32_t lCount, const QString& sMsg)
{
    EXPECT_EQ(lCount, 1);
    progress << sMsg;
}

com::ComPtr<qvCodec::IcInfoZip_Unzip> newUnzip()
{
    // Created by its class name here, while newZip goes through the class id, so both ways into
    // the class table are used.
    return com::CreateObject<qvCodec::IcInfoZip_Unzip>(QStringLiteral("qvCodec.cInfoZip_Unzip"));
}

com::ComPtr<qvCodec::IcInfoZip_Zip> newZip()
{
    return com::CreateObject<qvCodec::IcInfoZip_Zip>(qvCodec::CLSID_cInfoZip_Zip);
}

} // namespace codectest
