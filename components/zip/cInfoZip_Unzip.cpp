// cInfoZip_Unzip: lists a zip archive into a table and extracts the selected entries.
#include "cInfoZip_Unzip.h"

#include "mInfoZip.h"

#include "com/ComError.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <zip.h>

#include <algorithm>
#include <limits>

namespace qvCodec {

namespace {

const QString CLASS_SOURCE = QStringLiteral("qvCodec.cInfoZip_Unzip");

QString sourceOf(const char* member)
{
    return CLASS_SOURCE + QLatin1Char('.') + QLatin1String(member);
}

// Cuts an archive name at its first zero, writes its folders with "\" and splits off the name.
void SplitZipPath(const QString& text, QString& folder, QString& name)
{
    QString path = vb::beforeNull(text);
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
    folder = cut >= 0 ? path.left(cut) : QString();
    name = cut >= 0 ? path.mid(cut + 1) : path;
}

// The archive path a listed entry is selected by: folder, "/", name.
QString selectedEntryPath(const QString& folder, const QString& name)
{
    QString path = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString methodText(zip_uint16_t method)
{
    switch (method) {
    case ZIP_CM_STORE:
        return QStringLiteral("Stored");
    case ZIP_CM_DEFLATE:
        return QStringLiteral("Defl:N");
    case ZIP_CM_DEFLATE64:
        return QStringLiteral("Defl64");
    case ZIP_CM_BZIP2:
        return QStringLiteral("BZip2");
    case ZIP_CM_LZMA:
        return QStringLiteral("LZMA");
    case ZIP_CM_XZ:
        return QStringLiteral("XZ");
    default:
        return QStringLiteral("Unk:%1").arg(method, 3, 10, QLatin1Char('0'));
    }
}

// The share of the size saved by compression, in whole percent, as the listing shows it.
int32_t ratioOf(zip_uint64_t size, zip_uint64_t packed)
{
    if (size == 0)
        return 0;
    return static_cast<int32_t>(
        qRound(100.0 * (static_cast<double>(size) - static_cast<double>(packed)) / static_cast<double>(size)));
}

int32_t narrow(qint64 value, const char* member)
{
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        throw com::ComError(com::ERR_OVERFLOW, sourceOf(member));
    return static_cast<int32_t>(value);
}

void keepWorst(int32_t& result, int32_t code)
{
    result = std::max(result, code);
}

} // namespace

cInfoZip_Unzip::Entry& cInfoZip_Unzip::entry(int32_t lIndex, const char* member)
{
    if (lIndex < 1 || lIndex > m_entries.size())
        throw com::ComError(com::ERR_SUBSCRIPT, sourceOf(member));
    return m_entries[lIndex - 1];
}

int32_t cInfoZip_Unzip::FileSize(int32_t lIndex)
{
    return narrow(entry(lIndex, "FileSize").size, "FileSize");
}

int32_t cInfoZip_Unzip::FilePackedSize(int32_t lIndex)
{
    return narrow(entry(lIndex, "FilePackedSize").packedSize, "FilePackedSize");
}

void cInfoZip_Unzip::setZipFile(const QString& RHS)
{
    m_sZipFile = RHS;
    m_entries.clear();
}

void cInfoZip_Unzip::GetVersion(int32_t& lMajor, int32_t& lMinor, int32_t& lRevision, QDateTime& /*dDate*/,
                                QString& sExtraInfo)
{
    // The library carries its release date only as text: dDate stays as the caller passed it.
    static const QRegularExpression version(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)(.*)$"));
    const auto m = version.match(QString::fromLatin1(zip_libzip_version()));
    lMajor = m.hasMatch() ? m.captured(1).toInt() : 0;
    lMinor = m.hasMatch() ? m.captured(2).toInt() : 0;
    lRevision = m.hasMatch() ? m.captured(3).toInt() : 0;
    sExtraInfo = m.hasMatch() ? m.captured(4) : QString();
}

int32_t cInfoZip_Unzip::Directory()
{
    m_DCL.lpszZipFN = m_sZipFile;
    m_DCL.lpszExtractDir.clear();
    m_DCL.nvflag = 1;
    return RunUnzip({});
}

bool cInfoZip_Unzip::Unzip()
{
    if (m_sZipFile.isEmpty())
        return false;
    QStringList include;
    for (const Entry& e : std::as_const(m_entries))
        if (e.selected)
            include << selectedEntryPath(e.folder, e.name);
    // Every entry selected is the same as none named: the library extracts all.
    if (include.size() == m_entries.size())
        include.clear();
    m_DCL.lpszZipFN = m_sZipFile;
    m_DCL.lpszExtractDir = m_sUnzipFolder;
    m_DCL.nvflag = 0;
    return RunUnzip(include) == PK_OK;
}

int32_t cInfoZip_Unzip::RunUnzip(const QStringList& includeNames)
{
    try {
        if (m_running)
            throw com::ComError(com::ERR_INVALID_CALL, QString(),
                                QStringLiteral("A run of this object is already in progress"));
        if (includeNames.size() > MAX_RUN_NAMES)
            throw com::ComError(com::ERR_SUBSCRIPT);
    } catch (...) {
        const com::ComError e = com::currentError();
        throw com::ComError(e.number(), sourceOf("RunUnzip"), e.description());
    }
    // A handler that releases this object cannot pull it away mid-run.
    com::SelfRef keep(static_cast<IcInfoZip_Unzip*>(this));
    m_running = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{m_running};

    Run run;
    run.include = includeNames;
    int err = 0;
    run.za = zip_open(QFile::encodeName(m_DCL.lpszZipFN).constData(), ZIP_RDONLY, &err);
    if (!run.za) {
        message(QStringLiteral("error: cannot open zipfile [ %1 ]: %2").arg(m_DCL.lpszZipFN, openErrorText(err)), true);
        return err == ZIP_ER_NOENT || err == ZIP_ER_NOZIP || err == ZIP_ER_OPEN ? PK_NOZIP : PK_BADERR;
    }
    struct Close {
        zip_t* za;
        ~Close() { zip_discard(za); }
    } close{run.za};
    return m_DCL.nvflag ? listEntries(run) : extractEntries(run);
}

int32_t cInfoZip_Unzip::listEntries(Run& run)
{
    const zip_int64_t count = zip_get_num_entries(run.za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(run.za, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            message(QStringLiteral("error: entry %1: %2").arg(i + 1).arg(archiveErrorText(run.za)), true);
            keepWorst(run.result, PK_ERR);
            continue;
        }
        Entry e;
        SplitZipPath(QString::fromUtf8(st.name), e.folder, e.name);
        if (e.name.isEmpty())
            continue; // a stored folder
        e.size = static_cast<qint64>(st.size);
        e.packedSize = static_cast<qint64>(st.comp_size);
        e.ratio = ratioOf(st.size, st.comp_size);
        e.method = methodText(st.comp_method);
        const QDateTime stamp = QDateTime::fromSecsSinceEpoch(st.mtime);
        e.date = QDateTime(stamp.date(), QTime(stamp.time().hour(), stamp.time().minute()));
        e.crc = static_cast<int32_t>(st.crc);
        e.encrypted = st.encryption_method != ZIP_EM_NONE;
        m_entries.append(e);
    }
    return run.result;
}

int32_t cInfoZip_Unzip::extractEntries(Run& run)
{
    // The library reads C_flag as its switch for matching names without regard to case.
    const bool anyCase = m_DCL.C_flag != 0;
    QSet<QString> include;
    for (const QString& name : std::as_const(run.include))
        include.insert(anyCase ? name.toCaseFolded() : name);
    bool matched = false;
    const zip_int64_t count = zip_get_num_entries(run.za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(run.za, static_cast<zip_uint64_t>(i), 0);
        if (!raw)
            continue;
        const QString archiveName = QString::fromUtf8(raw);
        if (!run.include.isEmpty()) {
            QString folder, name;
            SplitZipPath(archiveName, folder, name);
            const QString path = selectedEntryPath(folder, name);
            if (!include.contains(anyCase ? path.toCaseFolded() : path))
                continue;
        }
        matched = true;
        extractOne(run, i, archiveName);
        if (raiseCancel(QString(archiveName).replace(QLatin1Char('\\'), QLatin1Char('/')))) {
            message(QStringLiteral("error: run cancelled"), true);
            keepWorst(run.result, IZ_CTRLC);
            break;
        }
    }
    if (!run.include.isEmpty() && !matched) {
        message(QStringLiteral("caution: filename not matched"), true);
        keepWorst(run.result, PK_FIND);
    }
    return run.result;
}

void cInfoZip_Unzip::extractOne(Run& run, int64_t index, const QString& archiveName)
{
    zip_stat_t st;
    if (zip_stat_index(run.za, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        message(QStringLiteral("error: %1: %2").arg(archiveName, archiveErrorText(run.za)), true);
        keepWorst(run.result, PK_ERR);
        return;
    }
    // An archive must not write outside the folder it is unpacked into.
    if (leadsOutside(archiveName)) {
        message(QStringLiteral("skipping: %1  (leads outside the target folder)").arg(archiveName), true);
        keepWorst(run.result, PK_WARN);
        return;
    }
    const bool isFolder = archiveName.endsWith(QLatin1Char('/')) || archiveName.endsWith(QLatin1Char('\\'));
    QStringList steps =
        QString(archiveName).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    steps.removeAll(QStringLiteral("."));
    if (steps.isEmpty())
        return;
    if (!m_DCL.ndflag) {
        if (isFolder)
            return;
        steps = QStringList{steps.last()};
    }
    if (m_DCL.SpaceToUnderscore)
        for (QString& s : steps)
            s.replace(QLatin1Char(' '), QLatin1Char('_'));

    const bool testing = m_DCL.ntflag != 0;
    const QString base =
        QDir(m_DCL.lpszExtractDir.isEmpty() ? QDir::currentPath() : m_DCL.lpszExtractDir).absolutePath();
    const QString target = QDir::cleanPath(base + QLatin1Char('/') + steps.join(QLatin1Char('/')));
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(st.mtime);

    if (isFolder) {
        if (testing)
            return;
        if (!QDir().mkpath(target)) {
            message(QStringLiteral("error: cannot create folder %1").arg(target), true);
            keepWorst(run.result, PK_ERR);
        } else {
            message(QStringLiteral("   creating: %1/").arg(target), false);
        }
        return;
    }

    if (!testing) {
        const QString parent = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(parent)) {
            message(QStringLiteral("error: cannot create folder %1").arg(parent), true);
            keepWorst(run.result, PK_ERR);
            return;
        }
        // A folder link already in the target folder must not carry the entry elsewhere.
        const QString baseReal = QFileInfo(base).canonicalFilePath();
        const QString parentReal = QFileInfo(parent).canonicalFilePath();
        if (parentReal != baseReal && !parentReal.startsWith(baseReal + QLatin1Char('/'))) {
            message(QStringLiteral("skipping: %1  (leads outside the target folder)").arg(archiveName), true);
            keepWorst(run.result, PK_WARN);
            return;
        }
        const QFileInfo existing(target);
        if (existing.exists() || existing.isSymLink()) {
            if (existing.isDir() && !existing.isSymLink()) {
                message(QStringLiteral("error: cannot create %1: a folder is in the way").arg(target), true);
                keepWorst(run.result, PK_ERR);
                return;
            }
            if (m_DCL.ExtractOnlyNewer && existing.lastModified() >= stamp)
                return;
            if (!mayOverwrite(run, target))
                return;
            if (existing.isSymLink())
                QFile::remove(target); // the link goes, not what it points to
        }
    }

    zip_file_t* zf = openEntry(run, index, archiveName, st.encryption_method != ZIP_EM_NONE);
    if (!zf)
        return;
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!testing && !out.open(QIODevice::WriteOnly)) {
        zip_fclose(zf);
        message(QStringLiteral("error: cannot create %1: %2").arg(target, out.errorString()), true);
        keepWorst(run.result, PK_ERR);
        return;
    }
    // The whole entry is read, so the library checks its CRC before anything is kept.
    QByteArray whole;
    char buffer[65536];
    bool failed = false;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buffer, sizeof buffer);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        if (testing)
            continue; // reading to the end is the test; nothing is kept
        if (m_DCL.naflag)
            whole.append(buffer, n);
        else if (out.write(buffer, n) != n)
            break;
    }
    const QString readError = failed ? QString::fromUtf8(zip_file_strerror(zf)) : QString();
    zip_fclose(zf);
    if (failed) {
        if (!testing)
            out.cancelWriting();
        message(QStringLiteral("error: %1: %2").arg(archiveName, readError), true);
        keepWorst(run.result, PK_ERR);
        return;
    }
    if (testing) {
        message(QStringLiteral("    testing: %1   OK").arg(archiveName), false);
        return;
    }
    if (m_DCL.naflag)
        out.write(lfToCrlf(whole));
    if (!out.commit()) {
        message(QStringLiteral("error: cannot write %1: %2").arg(target, out.errorString()), true);
        keepWorst(run.result, PK_DISK);
        return;
    }
    QFile written(target);
    if (written.open(QIODevice::Append))
        written.setFileTime(stamp, QFileDevice::FileModificationTime);
    message(QStringLiteral("%1: %2").arg(
                st.comp_method == ZIP_CM_STORE ? QStringLiteral(" extracting") : QStringLiteral("  inflating"), target),
            false);
}

bool cInfoZip_Unzip::mayOverwrite(Run& run, const QString& target)
{
    if (m_DCL.noflag || run.overwrite == Standing::All)
        return true;
    if (run.overwrite == Standing::None || !m_DCL.PromptToOverwrite)
        return false;
    switch (raiseOverwritePrompt(target)) {
    case euzOverwriteThisFile:
        return true;
    case euzOverwriteAllFiles:
        run.overwrite = Standing::All;
        return true;
    case euzOverwriteNone:
        run.overwrite = Standing::None;
        return false;
    default:
        return false;
    }
}

zip_file_t* cInfoZip_Unzip::openEntry(Run& run, int64_t index, const QString& archiveName, bool encrypted)
{
    const auto i = static_cast<zip_uint64_t>(index);
    if (!encrypted) {
        zip_file_t* zf = zip_fopen_index(run.za, i, 0);
        if (!zf) {
            message(QStringLiteral("error: %1: %2").arg(archiveName, archiveErrorText(run.za)), true);
            keepWorst(run.result, PK_ERR);
        }
        return zf;
    }
    // The password that opened the last entry is tried first, as the library does.
    if (!run.password.isEmpty())
        if (zip_file_t* zf = zip_fopen_index_encrypted(run.za, i, 0, run.password.constData()))
            return zf;
    zip_file_t* zf = nullptr;
    if (!run.passwordRefused) {
        bool refused = false;
        const QByteArray password = raisePasswordRequest(refused);
        if (refused)
            run.passwordRefused = true;
        else if ((zf = zip_fopen_index_encrypted(run.za, i, 0, password.constData())))
            run.password = password;
    }
    if (!zf) {
        message(QStringLiteral("skipping: %1  incorrect password").arg(archiveName), true);
        keepWorst(run.result, IZ_BADPWD);
    }
    return zf;
}

void cInfoZip_Unzip::message(const QString& text, bool problem)
{
    const int32_t level = m_DCL.fQuiet;
    if (level == euzAllMessages || (level == euzPartialMessages && problem))
        raiseProgress(text);
}

// The host's handlers may fail: a failing handler counts as one that changed nothing.

void cInfoZip_Unzip::raiseProgress(const QString& text)
{
    if (!isProgressText(text))
        return;
    try {
        int32_t lCount = 1;
        raise(&cInfoZip_UnzipEvents::Progress, lCount, text);
    } catch (...) {
    }
}

bool cInfoZip_Unzip::raiseCancel(const QString& name)
{
    bool bCancel = false;
    try {
        raise(&cInfoZip_UnzipEvents::Cancel, name, bCancel);
    } catch (...) {
        bCancel = false;
    }
    return bCancel;
}

EUZOverWriteResponse cInfoZip_Unzip::raiseOverwritePrompt(const QString& file)
{
    EUZOverWriteResponse eResponse = euzDoNotOverwrite;
    try {
        raise(&cInfoZip_UnzipEvents::OverwritePrompt, file, eResponse);
    } catch (...) {
        eResponse = euzDoNotOverwrite;
    }
    return eResponse;
}

QByteArray cInfoZip_Unzip::raisePasswordRequest(bool& refused)
{
    return passwordFromHost(
        [this](QString& sPassword, bool& bCancel) {
            raise(&cInfoZip_UnzipEvents::PasswordRequest, sPassword, bCancel);
        },
        refused);
}

} // namespace qvCodec
