// The builder of a new data folder and the checks of a folder's owner and password, module "mWizSelectVale".
#include "mWizSelectVale.h"

#include "CFilesFolders.h"
#include "CSchemaPatches.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "EstablishDBaseConnection.h"
#include "SystemValues.h"

#include "QuorvaleSession.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "dao/PasswordHash.h"
#include "dao/Recordset.h"
#include "qvCodec.h"
#include "qvSchemaManager.h"
#include "system/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstddef>

namespace qvWizSelectVale {

// Builds a new data folder from an embedded schema archive and handles the owner and password kept
// in a data file. CreateNewDB writes the archive out, unpacks it, gives the data file its
// password, connects the session to it and applies the bootstrap patch; StoreNewValeOwner then
// needs that connection to save the owner and password. The run state returned by runState carries
// the user's choices in, and the path of a newly built file out to the code that undoes a
// cancelled run.
extern const unsigned char schemaTemplateZip[];
extern const std::size_t schemaTemplateZipSize;

namespace {

const QString MODULE = QStringLiteral("mWizSelectVale");
const QString SCHEMA_ZIP = QStringLiteral("SCHEMA.ZIP");

QString inFolder(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

// Throws instead of returning null, so callers can use the result without a check of their own.
com::ComPtr<IQuorvaleGlobalSession> requireSession()
{
    auto s = qvcommon::session();
    if (!s)
        throw com::ComError(com::SYSTEM_ERROR, qvcommon::componentName(), QStringLiteral("GLOBAL SESSION UNDEFINED!"));
    return s;
}

// What one build wrote, so that a failed build leaves the folder as it found it.
struct BuildLeftovers {
    QStringList files;
    // Runs on every way out of the build. Write permission is restored first because some
    // platforms refuse to remove a read-only file; a listed file that is already gone is simply
    // passed over.
    ~BuildLeftovers()
    {
        for (const QString& f : files) {
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(f);
        }
    }
};

} // namespace

RunState& runState()
{
    // One instance for the whole process: the server resets it at the start of a run, and the
    // controller and the functions here read and change it.
    static RunState state;
    return state;
}

QString dataFilePath(const QString& folder)
{
    return inFolder(folder, qvcommon::DATA_FILE);
}

QByteArray schemaTemplate()
{
    // Wraps the embedded array without copying it, which holds because the array lives as long as
    // the program.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(schemaTemplateZip),
                                   static_cast<qsizetype>(schemaTemplateZipSize));
}

void ExtractSchemaZip(const QString& folder)
{
    try {
        qvcommon::CFilesFolders fso;
        // An existing folder is used as it is; only a folder that is missing and cannot be created
        // is an error.
        if (!fso.FolderExists(folder) && !fso.CreateFolder(folder))
            throw com::ComError(com::ERR_PATH_NOT_FOUND, qvcommon::componentName(),
                                QStringLiteral("Path not found: %1").arg(folder));
        QFile zip(inFolder(folder, SCHEMA_ZIP));
        const QByteArray bytes = schemaTemplate();
        // Done before opening, so the file is already private when the first byte is written.
        sys::makePrivateFile(zip.fileName());
        if (!zip.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw com::fileError(errno, qvcommon::componentName(), zip.fileName());
        // QFile buffers, so write() can accept every byte and the disk still refuse them; flush()
        // brings such a failure out here.
        if (zip.write(bytes) != bytes.size() || !zip.flush()) {
            // Named for its cause (a full disk is no refusal); the part written goes.
            const int failure = errno;
            zip.close(); // a close that cannot write either keeps QFile::remove() from removing
            QFile::remove(zip.fileName());
            throw com::fileError(failure, qvcommon::componentName(), zip.fileName());
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ExtractSchemaZip"));
    }
}

com::ComPtr<SchemaPatchList> BuildSchemaPatches()
{
    try {
        auto list = com::CreateObject<SchemaPatchList>(wbnInterfaces::CLSID_SchemaPatchList);
        CSchemaPatches patches;
        list->Add(patches.SchemaPatch001());
        return list;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("BuildSchemaPatches"));
    }
}

void ApplySchemaPatches()
{
    try {
        const auto db = qvcommon::databaseOf(requireSession());
        const auto list = BuildSchemaPatches();
        // Both the list and each patch count from 1, so the upper bound is included. The order
        // matters: a patch's table must exist before its index.
        for (int32_t p = 1; p <= list->Count(); ++p) {
            const auto patch = list->Item(p);
            for (int32_t i = 1; i <= patch->Count(); ++i)
                db->UpdateSchema(patch->Item(i));
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ApplySchemaPatches"));
    }
}

void CreateNewDB(const QString& folder)
{
    // Declared outside the try block so that its destructor runs after the catch block, when the
    // session has already let go of the file to be removed.
    BuildLeftovers leftovers;
    try {
        // Called only for its check: without a session the build fails before anything is written.
        requireSession();
        qvcommon::CFilesFolders fso;
        const QString zipPath = inFolder(folder, SCHEMA_ZIP);
        const QString dataFile = dataFilePath(folder);
        // Must be asked before unpacking. It decides whether the data file belongs to this build:
        // a file that was there before is never listed for removal nor recorded as built.
        const bool hadDataFile = fso.FileExists(dataFile);

        ExtractSchemaZip(folder);
        leftovers.files << zipPath;

        QString entry;
        {
            auto unzip = com::CreateObject<qvCodec::IcInfoZip_Unzip>(QStringLiteral("qvCodec.cInfoZip_Unzip"));
            unzip->setZipFile(zipPath);
            unzip->Directory();
            // Exactly one entry is accepted, so an archive with none is refused here as well.
            if (unzip->FileCount() != 1)
                throw com::ComError(com::SYSTEM_ERROR, qvcommon::componentName(),
                                    QStringLiteral("Schema setup contains more than one file!"));
            entry = unzip->Filename(1);
            unzip->setUnzipFolder(folder);
            // Its result is not looked at: the test for the data file below catches a failed extraction.
            unzip->Unzip();
            // Only an entry the disk had no room for is told apart: a full disk, with its file.
            if (!fso.FileExists(inFolder(folder, entry)) &&
                QStorageInfo(folder).bytesAvailable() < qint64(quint32(unzip->FileSize(1))))
                throw com::fileError(ENOSPC, qvcommon::componentName(), inFolder(folder, entry));
        }
        const QString entryPath = inFolder(folder, entry);
        // An entry under another name is copied to the data file's name and then deleted; one that
        // already bears the name, whatever its case, needs no copy.
        if (entry.compare(qvcommon::DATA_FILE, Qt::CaseInsensitive) != 0) {
            leftovers.files << entryPath;
            // Never overwrites: an existing data file makes the build fail here.
            fso.CopyFile(entryPath, dataFile, false);
            if (!hadDataFile)
                leftovers.files << dataFile;
            fso.DeleteFile(entryPath, true);
        } else if (!hadDataFile) {
            leftovers.files << entryPath;
        }
        if (!fso.FileExists(dataFile))
            throw com::ComError(com::SYSTEM_ERROR, qvcommon::componentName(),
                                QStringLiteral("Quorvale Schema as not extracted properly."));
        // The path stays in the leftovers list, which does no harm: removing a missing file just
        // fails quietly.
        fso.DeleteFile(zipPath, false);
        if (!hadDataFile) // extracted as any file is: the data file is the user's alone
            QFile::setPermissions(dataFile, sys::PRIVATE_FILE);

        // The template carries no verifier: the file takes the data-file password now.
        dao::Database::open(dataFile, true, false, QString())->setPassword(qvcommon::dataFilePassword());

        qvcommon::EstablishDBaseConnection(dataFile);
        // Works on the session's database, so the connection to the new file has to be made first.
        ApplySchemaPatches();
        // From here the build has succeeded, and emptying the list keeps the destructor from
        // deleting its files. A newly made data file is noted in the run state instead, so that a
        // later cancel can still remove it.
        leftovers.files.clear();
        if (!hadDataFile)
            runState().builtDataFile = dataFile;
    } catch (...) {
        // The session must not hold the half-built file that is about to go.
        if (const auto s = qvcommon::session();
            s && s->sysDB() && !leftovers.files.isEmpty() && sameFolder(s->sysDB()->DBFolder(), folder))
            s->setSysDB(nullptr);
        qvcommon::reraise(MODULE, QStringLiteral("CreateNewDB"));
    }
}

ValeCredentials readValeCredentials(const QString& dataFile)
{
    try {
        ValeCredentials c;
        const auto db =
            dao::Database::open(dataFile, true, true, QStringLiteral("MS Access;PWD=") + qvcommon::dataFilePassword());
        {
            // The inner block releases the recordset before the database is closed.
            const auto rs =
                db->openRecordset(QStringLiteral("SELECT OptionID, OptionValue FROM OPTIONS WHERE OptionID IN (%1, %2)")
                                      .arg(SETTING_VALE_PASSWORD)
                                      .arg(SETTING_VALE_OWNER),
                                  dao::RecordsetType::ForwardOnly, dao::LockEdit::ReadOnly);
            for (; !rs->isEOF(); rs->moveNext()) {
                const QVariant v = rs->value(1);
                const QString text = v.isNull() ? QString() : v.toString().trimmed();
                // The query selects two option ids only, so a row that is not the owner is the
                // password. An option without a row leaves its field as an empty string.
                if (rs->value(0).toInt() == SETTING_VALE_OWNER)
                    c.owner = text;
                else
                    c.password = text;
            }
            rs->close();
        }
        db->close();
        return c;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("readValeCredentials"));
    }
}

QString hashValePassword(const QString& password)
{
    // Trimming and case folding make " Secret " and "secret" hash from the same text.
    // valePasswordMatches must prepare the typed text in the same way, or stored hashes stop
    // matching.
    return dao::passwordHash(password.trimmed().toCaseFolded());
}

bool valePasswordMatches(const QString& stored, const QString& typed)
{
    const QString t = typed.trimmed();
    if (dao::isPasswordHash(stored))
        return dao::passwordHashAccepts(stored, t.toCaseFolded());
    // A plain password, as older data files may hold it.
    return stored.trimmed().compare(t, Qt::CaseInsensitive) == 0;
}

void StoreNewValeOwner()
{
    try {
        const auto s = requireSession();
        // The shell's own run later finds nothing new; this one makes OPTIONS for the settings below.
        const auto schema = com::CreateObject<qvSchemaManager::ICServer>(QStringLiteral("qvSchemaManager.CServer"));
        // Has to come before the two saves below, which write into the OPTIONS table it makes.
        schema->ApplyNewSchemaUpdates(s);
        const auto& run = runState();
        const auto settings = s->Settings();
        settings->SaveValeSetting(s, s->SystemSetting(SETTING_VALE_OWNER), run.newOwner);
        // A password of blanks only is stored as empty text, not as the hash of an empty password.
        settings->SaveValeSetting(s, s->SystemSetting(SETTING_VALE_PASSWORD),
                                  run.newPassword.trimmed().isEmpty() ? QString() : hashValePassword(run.newPassword));
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("StoreNewValeOwner"));
    }
}

bool sameFolder(const QString& a, const QString& b)
{
    auto canonical = [](const QString& p) {
        const QFileInfo info(p);
        // Resolves links and relative parts, but gives an empty result for a path that does not
        // exist. Such a path is compared by its cleaned absolute form, where "/data/./vale" and
        // "/data/vale" are equal.
        const QString c = info.canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
    };
    // An empty path matches nothing, not even another empty one, so "no folder" never passes for
    // the session's current folder.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return canonical(a) == canonical(b);
}

} // namespace qvWizSelectVale
