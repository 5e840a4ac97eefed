// The bootstrap patch of a new data file: the table SCHEMAUPDATES that the schema manager keeps.
#pragma once

#include "QuorvaleSchema.h"

#include <QString>

namespace qvWizSelectVale {

class CSchemaPatches {
public:
    com::ComPtr<SchemaPatch> SchemaPatch001();
    com::ComPtr<DDLObject> CreateDDLObject(const QString& text);
};

} // namespace qvWizSelectVale
