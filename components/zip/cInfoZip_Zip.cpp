// cInfoZip_Zip: adds files to a zip archive, or deletes entries from one, by file specifications.
#include "cInfoZip_Zip.h"

#include "mInfoZip.h"

#include "com/ComError.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <zip.h>

#include <functional>
#include <vector>

namespace qvCodec {

namespace {

// Turns a list of file specifications into changes to one zip archive through libzip. Zip and
// Delete both go through RunZip, which opens the archive, hands a Run to addFiles or
// deleteEntries, and commits with zip_close. Adding gathers and checks the items of all specs
// before registering them one by one; deleting matches the specs against names already in the
// archive. Helpers report trouble by throwing Failure, which RunZip turns into a ComError after
// discarding the pending changes. Specs have to be added before a run, and an object handles one
// run at a time.
const QString CLASS_SOURCE = QStringLiteral("qvCodec.cInfoZip_Zip");

QString sourceOf(const char* member)
{
    // For example, "Zip" gives "qvCodec.cInfoZip_Zip.Zip".
    return CLASS_SOURCE + QLatin1Char('.') + QLatin1String(member);
}

// Archive times have a resolution of two seconds.
bool isNewer(const QDateTime& fileTime, time_t entryTime)
{
    qint64 secs = fileTime.toSecsSinceEpoch();
    // Rounds down to an even second, or an unchanged file with an odd time would look newer: 101
    // becomes 100, which is not greater than an entry time of 100.
    secs -= secs % 2;
    return secs > static_cast<qint64>(entryTime);
}

} // namespace

cInfoZip_Zip::cInfoZip_Zip()
{
    // The first two flags are stored negated, so their zero defaults would mean "store". These
    // calls start a new object with bare file names, no folder entries and no recursion.
    setStoreDirectories(false);
    setStoreFolderNames(false);
    setRecurseSubDirs(false);
}

// The level is derived from two flags: fVerbose wins, fQuiet alone means partial messages, and
// both at zero mean none.
EZPMsgLevel cInfoZip_Zip::MessageLevel()
{
    if (m_ZPOPT.fVerbose)
        return ezpAllMessages;
    return m_ZPOPT.fQuiet ? ezpPartialMessages : ezpNoMessages;
}

void cInfoZip_Zip::setMessageLevel(EZPMsgLevel RHS)
{
    // A value outside these three leaves both flags as they were.
    switch (RHS) {
    case ezpAllMessages:
        m_ZPOPT.fVerbose = 1;
        m_ZPOPT.fQuiet = 0;
        break;
    case ezpPartialMessages:
        m_ZPOPT.fVerbose = 0;
        m_ZPOPT.fQuiet = 1;
        break;
    case ezpNoMessages:
        m_ZPOPT.fVerbose = 0;
        m_ZPOPT.fQuiet = 0;
        break;
    }
}

int32_t cInfoZip_Zip::AddFileSpec(const QString& sSpec)
{
    // Nothing is checked here; blank, repeated and unmatched specs are dealt with when a run reads
    // the list.
    m_specs << sSpec;
    return 0;
}

QVariant cInfoZip_Zip::FileSpec(int32_t nIndex)
{
    // Positions count from 1: with three specs, 3 reads at(2), while 0 and 4 raise the subscript
    // error.
    if (nIndex < 1 || nIndex > m_specs.size())
        throw com::ComError(com::ERR_SUBSCRIPT, sourceOf("FileSpec"));
    return QVariant(m_specs.at(nIndex - 1));
}

void cInfoZip_Zip::Zip()
{
    RunZip("Zip");
}

void cInfoZip_Zip::Delete()
{
    // Set back whatever happens, so a later Zip never deletes.
    m_ZPOPT.fDeleteEntries = 1;
    struct Reset {
        int32_t& flag;
        ~Reset() { flag = 0; }
    } reset{m_ZPOPT.fDeleteEntries};
    RunZip("Delete");
}

void cInfoZip_Zip::RunZip(const char* member)
{
    // Event handlers are called in the middle of a run and could call Zip or Delete again; such a
    // call is turned away before it touches the archive.
    if (m_running)
        throw com::ComError(com::ERR_INVALID_CALL, sourceOf(member),
                            QStringLiteral("A run of this object is already in progress"));
    if (m_specs.size() > MAX_RUN_NAMES)
        throw com::ComError(com::ERR_SUBSCRIPT, sourceOf(member));
    // Keeps the object alive if a handler drops the last outside reference. It is declared before
    // done, so the running flag is reset while the object still exists.
    com::SelfRef keep(static_cast<IcInfoZip_Zip*>(this));
    m_running = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{m_running};

    // Declared outside the try block so that its buffers outlive zip_close, which reads them.
    Run run;
    zip_t* za = nullptr;
    try {
        // Names are resolved against BasePath; the process's current folder stays as it is.
        const QString root = m_ZPOPT.szRootDir;
        run.base = QDir(root.trimmed().isEmpty() ? QDir::currentPath() : root).absolutePath();
        if (m_sZipFile.trimmed().isEmpty())
            throw Failure{ZE_PARMS, QStringLiteral("zip error: Invalid command arguments (no zip file name)")};
        // An absolute zip file name is used as it is; only a relative one is placed under the
        // base.
        run.archivePath = QDir::cleanPath(QDir(run.base).absoluteFilePath(m_sZipFile));
        int err = 0;
        // Without ZIP_CREATE, a delete on a missing archive fails with ZIP_ER_NOENT instead of
        // starting a new one.
        za = zip_open(QFile::encodeName(run.archivePath).constData(), m_ZPOPT.fDeleteEntries ? 0 : ZIP_CREATE, &err);
        if (!za) {
            if (err == ZIP_ER_NOENT)
                throw Failure{ZE_NAME, QStringLiteral("zip error: Zip file not found (%1)").arg(run.archivePath)};
            if (err == ZIP_ER_NOZIP || err == ZIP_ER_INCONS)
                throw Failure{ZE_FORM,
                              QStringLiteral("zip error: Zip file structure invalid (%1)").arg(run.archivePath)};
            throw Failure{ZE_OPEN,
                          QStringLiteral("zip error: Could not open %1: %2").arg(run.archivePath, openErrorText(err))};
        }
        run.za = za;
        if (m_ZPOPT.fDeleteEntries)
            deleteEntries(run);
        else
            addFiles(run);
        // The archive is written to a temporary file and replaces the old one only when whole.
        if (zip_close(za) != 0)
            throw Failure{
                // A failed zip_close leaves the archive open, so za can still supply the error
                // text and is then discarded below.
                ZE_WRITE,
                QStringLiteral("zip error: Could not write %1: %2").arg(run.archivePath, archiveErrorText(za))};
    } catch (const Failure& f) {
        // za is null if the failure came before or from zip_open. Discarding drops all pending
        // changes and leaves the file on disk as it was.
        if (za)
            zip_discard(za);
        message(f.text, true);
        throw com::ComError(ZIP_ERROR_BASE + f.result, sourceOf(member), f.text);
    } catch (...) {
        // Other exceptions pass on unchanged, but the open archive still has to be released.
        if (za)
            zip_discard(za);
        throw;
    }
}

// Works in two passes, so a name clash in any spec is found before the first item is registered.
void cInfoZip_Zip::addFiles(Run& run)
{
    QList<Item> items;
    QSet<QString> paths;
    QHash<QString, QString> pathOfName;
    // Empty when the archive does not exist yet, in which case there is nothing to exclude.
    const QString archiveReal = QFileInfo(run.archivePath).canonicalFilePath();
    bool matched = false;
    for (const QString& spec : std::as_const(m_specs)) {
        if (spec.trimmed().isEmpty())
            continue;
        const QList<Item> found = findItems(run, spec);
        if (found.isEmpty()) {
            message(QStringLiteral("zip warning: name not matched: %1").arg(spec), true);
            continue;
        }
        // Set even if all items found are then dropped as repeats or as the archive itself.
        matched = true;
        for (const Item& item : found) {
            // A path found by several specs is taken once. The archive does not pack itself, even
            // when reached through a link, because canonical paths resolve links.
            if (paths.contains(item.path) ||
                (!archiveReal.isEmpty() && QFileInfo(item.path).canonicalFilePath() == archiveReal))
                continue;
            // Different files can end up with one entry name: without folder names, a/x.txt and
            // b/x.txt both become x.txt, and the second would replace the first.
            const auto other = pathOfName.constFind(item.entryName);
            if (other != pathOfName.constEnd() && *other != item.path)
                throw Failure{ZE_PARMS, QStringLiteral("zip error: Invalid command arguments (cannot repeat names in "
                                                       "zip file: %1 and %2 are both %3)")
                                            .arg(*other, item.path, item.entryName)};
            paths.insert(item.path);
            pathOfName.insert(item.entryName, item.path);
            items << item;
        }
    }
    if (!matched)
        throw Failure{ZE_NONE, QStringLiteral("zip error: Nothing to do! (%1)").arg(run.archivePath)};
    for (const Item& item : std::as_const(items)) {
        addItem(run, item);
        // Cancelling also drops the items already added in this run, since nothing is written
        // before zip_close.
        if (raiseCancel(item.entryName))
            throw Failure{ZE_ABORT, QStringLiteral("zip error: Interrupted (aborting)")};
    }
}

QList<cInfoZip_Zip::Item> cInfoZip_Zip::findItems(const Run& run, const QString& spec) const
{
    const QString path =
        QDir::cleanPath(QDir(run.base).absoluteFilePath(QString(spec).replace(QLatin1Char('\\'), QLatin1Char('/'))));
    const bool recurse = m_ZPOPT.fRecurse != 0;
    // Folder entries need both options, because without folder names a folder has no name to
    // store.
    const bool folderEntries = m_ZPOPT.fNoDirEntries == 0 && m_ZPOPT.fJunkDir == 0;
    QDir::Filters filters = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot;
    // The filters apply to folder listings only; a hidden file named directly by a spec is found
    // without them.
    if (m_ZPOPT.fSystem)
        filters |= QDir::Hidden | QDir::System;

    QList<Item> out;
    auto add = [&](const QString& p, bool isFolder) {
        if (isFolder && !folderEntries)
            return;
        const QString name = entryNameOf(run, p, isFolder);
        // The name is empty for the base folder itself, which gets no entry of its own.
        if (!name.isEmpty() && name != QLatin1String("/"))
            out << Item{p, name, isFolder};
    };
    // Walks a folder; an empty pattern takes everything, links to folders are not followed.
    std::function<void(const QString&, const QString&, bool)> walk = [&](const QString& folder, const QString& pattern,
                                                                         bool deep) {
        const QRegularExpression re = pattern.isEmpty() ? QRegularExpression() : namePattern(pattern, true, false);
        const QFileInfoList list = QDir(folder).entryInfoList(filters, QDir::Name);
        for (const QFileInfo& fi : list) {
            const bool matches = pattern.isEmpty() || re.match(fi.fileName()).hasMatch();
            if (fi.isDir()) {
                // A recursive pattern such as *.txt collects files only. A matching folder gets an
                // entry when the walk is not deep or takes everything.
                if (matches && (pattern.isEmpty() || !deep))
                    add(fi.absoluteFilePath(), true);
                // Subfolders are entered whether or not their names match, so *.txt also finds
                // files further down. Following links could loop forever.
                if (deep && !fi.isSymLink())
                    walk(fi.absoluteFilePath(), pattern, true);
            } else if (matches) {
                add(fi.absoluteFilePath(), false);
            }
        }
    };

    const QFileInfo fi(path);
    // Wildcards work in the last step of the path only; in a folder part they are taken literally.
    if (hasWildcards(fi.fileName())) {
        if (QFileInfo(fi.path()).isDir())
            walk(fi.path(), fi.fileName(), recurse);
    } else if (fi.isDir()) {
        // Without recursion a named folder yields at most its own entry, not its contents.
        add(path, true);
        if (recurse)
            walk(path, QString(), true);
    } else if (fi.exists()) {
        add(path, false);
    }
    return out;
}

QString cInfoZip_Zip::entryNameOf(const Run& run, const QString& path, bool isFolder) const
{
    // With base /data/in, the file /data/other/a.txt is first ../other/a.txt and ends up as
    // other/a.txt.
    QStringList steps = QDir(run.base).relativeFilePath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A file outside BasePath keeps the rest of its path, never a ".." step.
    while (!steps.isEmpty() && (steps.first() == QLatin1String("..") || steps.first() == QLatin1String(".")))
        steps.removeFirst();
    if (steps.isEmpty())
        return QString();
    if (m_ZPOPT.fJunkDir)
        return isFolder ? QString() : steps.last();
    // The trailing slash is what marks an entry as a folder in a zip archive.
    return steps.join(QLatin1Char('/')) + (isFolder ? QStringLiteral("/") : QString());
}

void cInfoZip_Zip::addItem(Run& run, const Item& item)
{
    const QByteArray name = item.entryName.toUtf8();
    const zip_int64_t existing = zip_name_locate(run.za, name.constData(), 0);
    if (item.isFolder) {
        // A folder has no contents to update, and freshening adds nothing new.
        if (existing >= 0 || m_ZPOPT.fFreshen)
            return;
        if (zip_dir_add(run.za, name.constData(), ZIP_FL_ENC_GUESS) < 0)
            throw Failure{ZE_WRITE, QStringLiteral("zip error: %1: %2").arg(item.entryName, archiveErrorText(run.za))};
        message(QStringLiteral("  adding: %1").arg(item.entryName), false);
        return;
    }
    const QFileInfo fi(item.path);
    if (existing < 0 && m_ZPOPT.fFreshen)
        return;
    // Freshen and update both replace an entry only if the file is newer; they differ in that
    // update also adds missing files. With neither set, an existing entry is always replaced. If
    // the entry's time cannot be read, the file is packed.
    if (existing >= 0 && (m_ZPOPT.fFreshen || m_ZPOPT.fUpdate)) {
        zip_stat_t st;
        if (zip_stat_index(run.za, static_cast<zip_uint64_t>(existing), 0, &st) == 0 &&
            !isNewer(fi.lastModified(), st.mtime))
            return;
    }

    QFile file(item.path);
    // Opened even when libzip will read the file by path, so an unreadable file is reported here
    // by name and not later as a failed write.
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{
            ZE_OPEN,
            QStringLiteral("zip error: Could not open for reading: %1 (%2)").arg(item.path, file.errorString())};
    zip_source_t* source = nullptr;
    if (m_ZPOPT.fCRLF_LF || m_ZPOPT.fLF_CRLF) {
        QByteArray data = file.readAll();
        // If both conversions are set, CRLF to LF wins.
        data = m_ZPOPT.fCRLF_LF ? crlfToLf(data) : lfToCrlf(data);
        run.buffers.push_back(data);
        // The last argument 0 tells libzip not to free the memory. It stays owned by run.buffers
        // and must remain unchanged until the archive is closed.
        source = zip_source_buffer(run.za, run.buffers.back().constData(), static_cast<zip_uint64_t>(data.size()), 0);
    } else {
        source = zip_source_file(run.za, QFile::encodeName(item.path).constData(), 0, 0);
    }
    if (!source)
        throw Failure{ZE_OPEN, QStringLiteral("zip error: %1: %2").arg(item.path, archiveErrorText(run.za))};
    const zip_int64_t index = zip_file_add(run.za, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // libzip takes over the source only when the add succeeds; after a failure it still
        // belongs to the caller.
        zip_source_free(source);
        throw Failure{ZE_WRITE, QStringLiteral("zip error: %1: %2").arg(item.entryName, archiveErrorText(run.za))};
    }
    const auto i = static_cast<zip_uint64_t>(index);
    zip_file_set_mtime(run.za, i, static_cast<time_t>(fi.lastModified().toSecsSinceEpoch()), 0);
    zip_set_file_compression(run.za, i, ZIP_CM_DEFLATE, 0);
    if (m_ZPOPT.fEncrypt) {
        // The host is asked once per run, at the first file that needs it, and the answer serves
        // all later files.
        if (!run.passwordAsked) {
            run.passwordAsked = true;
            bool refused = false;
            run.password = raisePasswordRequest(refused);
            if (refused)
                run.password.clear();
        }
        // A refusal ends here too, so a run meant to encrypt never stores a file unencrypted.
        if (run.password.isEmpty())
            throw Failure{ZE_PARMS, QStringLiteral("zip error: Invalid command arguments (no password given)")};
        if (zip_file_set_encryption(run.za, i, ZIP_EM_AES_256, run.password.constData()) != 0)
            throw Failure{ZE_PARMS, QStringLiteral("zip error: %1: %2").arg(item.entryName, archiveErrorText(run.za))};
    }
    message(QStringLiteral("%1: %2").arg(existing >= 0 ? QStringLiteral("updating") : QStringLiteral("  adding"),
                                         item.entryName),
            false);
}

// Specs are held against full entry names and not resolved against BasePath. Unlike adding, a spec
// that hits nothing gives no warning as long as another one does.
void cInfoZip_Zip::deleteEntries(Run& run)
{
    // Each file pattern is made ready once, not once for every entry it is held against.
    struct Spec {
        QString name;
        QRegularExpression pattern; // only for a file pattern with wildcards
        bool wildcards;
    };
    std::vector<Spec> specs;
    for (QString spec : std::as_const(m_specs)) {
        // Entry names use forward slashes, so DOCS\a.txt becomes DOCS/a.txt and, ignoring case,
        // matches docs/a.txt.
        spec.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool wildcards = hasWildcards(spec);
        specs.push_back({spec, wildcards ? namePattern(spec, true, true) : QRegularExpression(), wildcards});
    }
    QList<zip_uint64_t> hits;
    const zip_int64_t count = zip_get_num_entries(run.za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(run.za, static_cast<zip_uint64_t>(i), 0);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw);
        for (const Spec& spec : specs) {
            if (spec.wildcards ? spec.pattern.match(name).hasMatch()
                               : name.compare(spec.name, Qt::CaseInsensitive) == 0) {
                hits << static_cast<zip_uint64_t>(i);
                // One hit is enough; a second would list the same index twice and make the later
                // zip_delete fail.
                break;
            }
        }
    }
    if (hits.isEmpty())
        throw Failure{ZE_NONE, QStringLiteral("zip error: Nothing to do! (%1)").arg(run.archivePath)};
    for (const zip_uint64_t i : std::as_const(hits)) {
        // The name is copied before the deletion, because libzip no longer gives it out for a
        // deleted entry. Indexes of the other entries stay valid until the archive is closed.
        const QString name = QString::fromUtf8(zip_get_name(run.za, i, 0));
        if (zip_delete(run.za, i) != 0)
            throw Failure{ZE_WRITE, QStringLiteral("zip error: %1: %2").arg(name, archiveErrorText(run.za))};
        message(QStringLiteral("deleting: %1").arg(name), false);
        if (raiseCancel(name))
            throw Failure{ZE_ABORT, QStringLiteral("zip error: Interrupted (aborting)")};
    }
}

void cInfoZip_Zip::message(const QString& text, bool problem)
{
    // Partial messages let only problems through, so "adding" and "deleting" lines appear at the
    // full level alone.
    const EZPMsgLevel level = MessageLevel();
    if (level == ezpAllMessages || (level == ezpPartialMessages && problem))
        raiseProgress(text);
}

// The host's handlers may fail: a failing handler counts as one that changed nothing.

void cInfoZip_Zip::raiseProgress(const QString& text)
{
    progressToHost(text,
                   [this](int32_t lCount, const QString& sMsg) { raise(&cInfoZip_ZipEvents::Progress, lCount, sMsg); });
}

bool cInfoZip_Zip::raiseCancel(const QString& name)
{
    return cancelFromHost([this, &name](bool& bCancel) { raise(&cInfoZip_ZipEvents::Cancel, name, bCancel); });
}

QByteArray cInfoZip_Zip::raisePasswordRequest(bool& refused)
{
    return passwordFromHost(
        [this](QString& sPassword, bool& bCancel) { raise(&cInfoZip_ZipEvents::PasswordRequest, sPassword, bCancel); },
        refused);
}

} // namespace qvCodec
