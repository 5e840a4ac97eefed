// The run state one wizard run shares, and the builder of a new data folder.
#pragma once

#include "QuorvaleSchema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace qvWizSelectVale {

// Kept for the loaded component; a later run starts with what the last one left.
struct RunState {
    int32_t chosenAction = 0; // 1 activate an existing folder, 2 create a new one
    QString chosenFolder;     // empty until a folder page accepts a folder
    QString newOwner;
    QString newPassword;
    // The folders the new-folder page created in this run, the deepest first; a cancelled run
    // removes them again while they are empty.
    QStringList createdFolders;
    // The data file this run built; a run whose closing work fails afterwards removes it.
    QString builtDataFile;
    // The folder of the session's database when the run began (empty when it had none): a
    // run that ends cancelled gives the session that database back.
    QString startFolder;
};
RunState& runState();

// Builds QUORVALE.DAT in `folder` from the template and leaves it open as the session's
// database, holding the empty table SCHEMAUPDATES.
void CreateNewDB(const QString& folder);
// Creates the folder when missing and writes the template's bytes to SCHEMA.ZIP in it.
void ExtractSchemaZip(const QString& folder);
// Runs the bootstrap patch through the session's database.
void ApplySchemaPatches();
com::ComPtr<SchemaPatchList> BuildSchemaPatches();

// The template: SCHEMA.ZIP as built with the component.
QByteArray schemaTemplate();

// "folder/QUORVALE.DAT".
QString dataFilePath(const QString& folder);

// The owner and password settings (SETTING_VALE_OWNER, SETTING_VALE_PASSWORD) of a closed data file, read through a
// connection of its own that is closed again before this returns; empty texts where the file has none.
struct ValeCredentials {
    QString owner;
    QString password;
};
ValeCredentials readValeCredentials(const QString& dataFile);
// The stored form of a folder password: a salted one-way hash of its trimmed, case-folded text.
QString hashValePassword(const QString& password);
// Whether `typed` matches a stored folder password, hashed or (as older files hold it) plain.
bool valePasswordMatches(const QString& stored, const QString& typed);

// After the build of a new folder: the schema updates (which make OPTIONS), then the run's
// owner and password as data-file settings.
void StoreNewValeOwner();

// Whether two paths name the same folder (canonical paths; a missing folder by its clean path).
bool sameFolder(const QString& a, const QString& b);

} // namespace qvWizSelectVale
