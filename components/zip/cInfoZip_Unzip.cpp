// cInfoZip_Unzip: lists a zip archive into a table and extracts the selected entries.
#include "cInfoZip_Unzip.h"

#include "mInfoZip.h"

#include "com/ComError.h"
#include "system/SaveFile.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>
#include <zip.h>

#include <algorithm>
#include <cstring>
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

// The lowest ratio the listing gives: a thousandfold growth.
constexpr int32_t MIN_RATIO = -99900;

// The share of the size saved by compression, in whole percent, as the listing shows it.
int32_t ratioOf(zip_uint64_t size, zip_uint64_t packed)
{
    if (size == 0)
        return 0;
    // Damaged sizes can state a packed size many times the size: such a ratio is shown as the floor.
    const double ratio = 100.0 * (static_cast<double>(size) - static_cast<double>(packed)) / static_cast<double>(size);
    return static_cast<int32_t>(qRound(std::clamp(ratio, double(MIN_RATIO), 100.0)));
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

// The path itself when it exists (a link counts, even a broken one), else its nearest ancestor
// that does.
QString deepestExisting(const QString& path)
{
    QString p = QDir::cleanPath(path);
    for (;;) {
        const QFileInfo info(p);
        if (info.exists() || info.isSymLink())
            return p;
        const QString up = info.absolutePath();
        if (up == p)
            return p;
        p = up;
    }
}

// Whether `path` (lexically inside `base`) still lies inside it once the links that exist on
// its way are followed; nothing below the deepest existing folder exists yet to lead elsewhere.
bool staysInside(const QString& base, const QString& path)
{
    const QString existing = deepestExisting(path);
    if (existing != base && !existing.startsWith(base + QLatin1Char('/')))
        return true; // the target folder itself is still to be made
    const QString baseReal = QFileInfo(base).canonicalFilePath();
    const QString real = QFileInfo(existing).canonicalFilePath();
    return !real.isEmpty() && (real == baseReal || real.startsWith(baseReal + QLatin1Char('/')));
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
        const QDateTime stamp = vb::wallOf(QDateTime::fromSecsSinceEpoch(st.mtime, Qt::UTC));
        e.date = vb::wallDate(stamp.date(), QTime(stamp.time().hour(), stamp.time().minute()));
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
    Extraction x;
    if (!describeEntry(run, index, archiveName, x))
        return;
    if (m_DCL.ntflag) {
        if (!x.isFolder)
            testEntry(run, x);
        return;
    }
    // A folder link already in the target folder must not carry anything elsewhere: checked
    // before any folder is made.
    if (!staysInside(x.base, x.isFolder ? x.target : QFileInfo(x.target).absolutePath())) {
        refuseOutside(run, x);
        return;
    }
    if (x.isFolder) {
        createFolder(run, x);
        return;
    }
    if (!mayReplace(run, x) || !hasRoomFor(run, x) || !createParent(run, x))
        return;
    writeEntry(run, x);
}

// The entry's facts and its target path; false when there is nothing to write.
bool cInfoZip_Unzip::describeEntry(Run& run, int64_t index, const QString& archiveName, Extraction& x)
{
    zip_stat_t st;
    if (zip_stat_index(run.za, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        message(QStringLiteral("error: %1: %2").arg(archiveName, archiveErrorText(run.za)), true);
        keepWorst(run.result, PK_ERR);
        return false;
    }
    x.index = index;
    x.archiveName = archiveName;
    // An archive must not write outside the folder it is unpacked into.
    if (leadsOutside(archiveName)) {
        refuseOutside(run, x);
        return false;
    }
    x.isFolder = archiveName.endsWith(QLatin1Char('/')) || archiveName.endsWith(QLatin1Char('\\'));
    QStringList steps =
        QString(archiveName).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    steps.removeAll(QStringLiteral("."));
    if (steps.isEmpty())
        return false;
    if (!m_DCL.ndflag) {
        if (x.isFolder)
            return false;
        steps = QStringList{steps.last()};
    }
    if (m_DCL.SpaceToUnderscore)
        for (QString& s : steps)
            s.replace(QLatin1Char(' '), QLatin1Char('_'));
    x.base = QDir(m_DCL.lpszExtractDir.isEmpty() ? QDir::currentPath() : m_DCL.lpszExtractDir).absolutePath();
    x.target = QDir::cleanPath(x.base + QLatin1Char('/') + steps.join(QLatin1Char('/')));
    x.stamp = QDateTime::fromSecsSinceEpoch(st.mtime);
    x.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    x.encrypted = st.encryption_method != ZIP_EM_NONE;
    x.stored = st.comp_method == ZIP_CM_STORE;
    return true;
}

void cInfoZip_Unzip::refuseOutside(Run& run, const Extraction& x)
{
    message(QStringLiteral("skipping: %1  (leads outside the target folder)").arg(x.archiveName), true);
    keepWorst(run.result, PK_WARN);
}

// Reading to the end is the test: the library checks the CRC; nothing is kept.
void cInfoZip_Unzip::testEntry(Run& run, const Extraction& x)
{
    QString readError;
    switch (copyEntry(
        run, x, [](const char*, qsizetype) { return true; }, readError)) {
    case Copy::Done:
        message(QStringLiteral("    testing: %1   OK").arg(x.archiveName), false);
        break;
    case Copy::ReadFailed:
        message(QStringLiteral("error: %1: %2").arg(x.archiveName, readError), true);
        keepWorst(run.result, PK_ERR);
        break;
    case Copy::WriteFailed:
    case Copy::NotOpened:
        break;
    }
}

void cInfoZip_Unzip::createFolder(Run& run, const Extraction& x)
{
    if (!QDir().mkpath(x.target)) {
        message(QStringLiteral("error: cannot create folder %1").arg(x.target), true);
        keepWorst(run.result, PK_ERR);
    } else {
        message(QStringLiteral("   creating: %1/").arg(x.target), false);
    }
}

// Whether a file already at the target gives way: the options and the host's answer decide.
bool cInfoZip_Unzip::mayReplace(Run& run, const Extraction& x)
{
    const QFileInfo existing(x.target);
    if (!existing.exists() && !existing.isSymLink())
        return true;
    if (existing.isDir() && !existing.isSymLink()) {
        message(QStringLiteral("error: cannot create %1: a folder is in the way").arg(x.target), true);
        keepWorst(run.result, PK_ERR);
        return false;
    }
    if (m_DCL.ExtractOnlyNewer && existing.lastModified() >= x.stamp)
        return false;
    if (!mayOverwrite(run, x.target))
        return false;
    if (existing.isSymLink())
        QFile::remove(x.target); // the link goes, not what it points to
    return true;
}

// An entry larger than the free space of its disk is refused before anything is written.
bool cInfoZip_Unzip::hasRoomFor(Run& run, const Extraction& x)
{
    const QStorageInfo disk(deepestExisting(QFileInfo(x.target).absolutePath()));
    if (!disk.isValid() || disk.bytesAvailable() < 0 || x.size <= static_cast<quint64>(disk.bytesAvailable()))
        return true;
    message(QStringLiteral("error: cannot write %1: %2 bytes do not fit the %3 bytes free")
                .arg(x.target)
                .arg(x.size)
                .arg(disk.bytesAvailable()),
            true);
    keepWorst(run.result, PK_DISK);
    return false;
}

bool cInfoZip_Unzip::createParent(Run& run, const Extraction& x)
{
    const QString parent = QFileInfo(x.target).absolutePath();
    if (QDir().mkpath(parent))
        return true;
    message(QStringLiteral("error: cannot create folder %1").arg(parent), true);
    keepWorst(run.result, PK_ERR);
    return false;
}

// The entry goes to a temporary file renamed into place only when the whole entry was read
// (so its CRC checked) and every byte written; otherwise the file already there stays.
void cInfoZip_Unzip::writeEntry(Run& run, const Extraction& x)
{
    bool convert = false;
    if (m_DCL.naflag && !isConvertibleText(run, x, convert))
        return;
    QSaveFile out(x.target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        message(QStringLiteral("error: cannot create %1: %2").arg(x.target, out.errorString()), true);
        keepWorst(run.result, PK_ERR);
        return;
    }
    LfToCrlfStream lineEnds;
    QString readError;
    const Copy copied = copyEntry(
        run, x,
        [&](const char* data, qsizetype n) {
            if (!convert)
                return out.write(data, n) == n;
            const QByteArray converted = lineEnds.convert(data, n);
            return out.write(converted) == converted.size();
        },
        readError);
    if (!keepWritten(run, x, out, copied, readError))
        return;
    QFile written(x.target);
    if (written.open(QIODevice::Append))
        written.setFileTime(x.stamp, QFileDevice::FileModificationTime);
    message(QStringLiteral("%1: %2").arg(x.stored ? QStringLiteral(" extracting") : QStringLiteral("  inflating"),
                                         x.target),
            false);
}

// Line ends are converted while the entry streams, unless a zero byte anywhere makes it binary:
// a first reading tells. False when the entry cannot be opened (already reported).
bool cInfoZip_Unzip::isConvertibleText(Run& run, const Extraction& x, bool& convert)
{
    bool binary = false;
    QString readError;
    const Copy scan = copyEntry(
        run, x,
        [&binary](const char* data, qsizetype n) {
            binary = binary || std::memchr(data, 0, static_cast<size_t>(n)) != nullptr;
            return true;
        },
        readError);
    convert = scan == Copy::Done && !binary;
    return scan != Copy::NotOpened;
}

// Renames the written file into place when the copy went through and every byte reached the
// disk; otherwise drops it and reports why. True when the file was kept.
bool cInfoZip_Unzip::keepWritten(Run& run, const Extraction& x, QSaveFile& out, Copy copied, const QString& readError)
{
    QString writeError;
    if (copied == Copy::Done) {
        if (sys::commitWhole(out, &writeError))
            return true;
        copied = Copy::WriteFailed;
    } else {
        writeError = out.errorString();
        out.cancelWriting();
        out.commit(); // only removes the temporary file
    }
    if (copied == Copy::ReadFailed) {
        message(QStringLiteral("error: %1: %2").arg(x.archiveName, readError), true);
        keepWorst(run.result, PK_ERR);
    } else if (copied == Copy::WriteFailed) {
        message(QStringLiteral("error: cannot write %1: %2").arg(x.target, writeError), true);
        keepWorst(run.result, PK_DISK);
    }
    return false;
}

// Reads the entry through to its end, handing every piece to `sink`; a sink that answers
// false stops the reading as a failed write.
cInfoZip_Unzip::Copy cInfoZip_Unzip::copyEntry(Run& run, const Extraction& x,
                                               const std::function<bool(const char*, qsizetype)>& sink,
                                               QString& readError)
{
    zip_file_t* zf = openEntry(run, x.index, x.archiveName, x.encrypted);
    if (!zf)
        return Copy::NotOpened;
    char buffer[65536];
    Copy result = Copy::Done;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buffer, sizeof buffer);
        if (n < 0) {
            readError = QString::fromUtf8(zip_file_strerror(zf));
            result = Copy::ReadFailed;
            break;
        }
        if (n == 0)
            break;
        if (!sink(buffer, static_cast<qsizetype>(n))) {
            result = Copy::WriteFailed;
            break;
        }
    }
    zip_fclose(zf);
    return result;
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
    progressToHost(
        text, [this](int32_t lCount, const QString& sMsg) { raise(&cInfoZip_UnzipEvents::Progress, lCount, sMsg); });
}

bool cInfoZip_Unzip::raiseCancel(const QString& name)
{
    return cancelFromHost([this, &name](bool& bCancel) { raise(&cInfoZip_UnzipEvents::Cancel, name, bCancel); });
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
