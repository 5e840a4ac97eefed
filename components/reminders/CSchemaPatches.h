// The reminders component's schema patches: patch 1 creates table REMINDERS.
#pragma once

#include "QuorvaleSchema.h"

namespace qvToDoList {

class CSchemaPatches {
public:
    com::ComPtr<SchemaPatch> SchemaPatch20020422();

private:
    com::ComPtr<DDLObject> CreateDDLObject(const QString& sql);
};

} // namespace qvToDoList
