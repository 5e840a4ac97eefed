// Schema patches: the generator role and the containers that carry patches to the schema manager.
#pragma once

#include "com/Unknown.h"

#include <QString>
#include <QVariant>
#include <cstdint>

struct IQuorvaleGlobalSession;

// One statement text, run unchanged by IwbnDatabase::UpdateSchema.
struct DDLObject : com::IUnknown {
    static constexpr com::Guid IID{"{9744BB8A-752A-404C-867A-F5218AA054B1}"};
    virtual void setSQL(const QString& RHS) = 0;
    virtual QString SQL() = 0;
};

// A patch: its statements, run in order; item n counted from 1.
struct SchemaPatch : com::IUnknown {
    static constexpr com::Guid IID{"{2568F2FC-9A7A-4303-9F3C-1B8E14F4FCC6}"};
    // key: no caller passes one.
    virtual void Add(const com::ComPtr<DDLObject>& Item, const QVariant& key = QVariant()) = 0;
    virtual void Remove(const QVariant& index) = 0;
    virtual com::ComPtr<DDLObject> Item(const QVariant& index) = 0;
    virtual int32_t Count() = 0;
};

// A component's patches; patch n is item n, and its count is the component's schema level.
struct SchemaPatchList : com::IUnknown {
    static constexpr com::Guid IID{"{3E80D027-05D8-4F77-9C04-1BD2FB35CE2E}"};
    virtual void Add(const com::ComPtr<SchemaPatch>& Item, const QVariant& key = QVariant()) = 0;
    virtual void Remove(const QVariant& index) = 0;
    virtual com::ComPtr<SchemaPatch> Item(const QVariant& index) = 0;
    virtual int32_t Count() = 0;
};

// Offered by a component's CServer; a new list with the same patches on every call.
struct IQuorvaleSchemaGenerator : com::IUnknown {
    static constexpr com::Guid IID{"{8728581C-BA54-470F-9D3C-1E8FEE128A9F}"};
    virtual com::ComPtr<SchemaPatchList> SchemaPatches(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
};

// The containers' classes, in the library wbnInterfaces.
namespace wbnInterfaces {
inline constexpr com::Guid CLSID_SchemaPatchList{"{A0C04BF1-7BD6-4D80-812A-C768D297AF92}"};
inline constexpr com::Guid CLSID_SchemaPatch{"{9C12EAAE-07DB-47A2-909C-BA8B5F601BAD}"};
inline constexpr com::Guid CLSID_DDLObject{"{70D93220-6550-4688-9A89-D1DEE107EB24}"};
} // namespace wbnInterfaces
