// The settings manager's schema patches: patch 1 creates table OPTIONS.
#pragma once

#include "QuorvaleSchema.h"

namespace qvSettings {

class CSchemaPatches {
public:
    com::ComPtr<SchemaPatch> SchemaPatch001();

private:
    com::ComPtr<DDLObject> CreateDDLObject(const QString& sSQL);
};

} // namespace qvSettings
