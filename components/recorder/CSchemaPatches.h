// The recorder component's schema patches: the main tables SESSION, PROJECT, ACTIVITY,
// RATE_TABLES and RATES. They are the program's one definition of those tables.
#pragma once

#include "QuorvaleSchema.h"

namespace qvRecorder {

class CSchemaPatches {
public:
    // Creates the five tables with their indexes and the key from RATES to RATE_TABLES.
    com::ComPtr<SchemaPatch> SchemaPatch001();
    // Replaces ACTIVITY.Active and the text PROJECT.ExpiresOn by a date ExpiresOn on both.
    com::ComPtr<SchemaPatch> SchemaPatch002();

private:
    com::ComPtr<DDLObject> CreateDDLObject(const QString& sql);
    com::ComPtr<SchemaPatch> patchOf(const QString& procedure, std::initializer_list<const char*> statements);
};

} // namespace qvRecorder
