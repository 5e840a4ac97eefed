// The fields of one engine recordset, by name or position.
#include "CRecordsetFields.h"

#include "CField.h"
#include "mDAO.h"

#include <algorithm>

namespace wbnDAO {

namespace {
// Turns a field index, given as a number or a name, into a position in the engine recordset and
// hands out a field object bound to that position. Positions found by name and field objects are
// kept for reuse until setRecordset swaps the recordset. Item and Count fail with
// ERR_OBJECT_NOT_SET while no recordset is set, and their errors leave through Fault.
const QString MODULE = QStringLiteral("CRecordsetFields");
} // namespace

CRecordsetFields::CRecordsetFields() = default;

CRecordsetFields::~CRecordsetFields() = default;

void CRecordsetFields::setRecordset(const std::shared_ptr<dao::Recordset>& RHS)
{
    try {
        m_Recordset = RHS;
        // Both caches hold results of the previous recordset; kept, they would lead a name or
        // position to its old column.
        m_Positions.clear();
        m_Items.clear();
    } catch (...) {
        Fault(MODULE, QStringLiteral("Recordset"));
    }
}

int CRecordsetFields::position(const QVariant& index)
{
    // fieldCount() fails as the engine does on a closed recordset
    const int count = m_Recordset->fieldCount();
    if (index.typeId() == QMetaType::Int) {
        // With three fields, 0 to 2 return at once; -1 or 3 falls through to the engine's own
        // lookup below.
        const int i = *static_cast<const int*>(index.constData());
        if (i >= 0 && i < count)
            return i;
    } else if (index.typeId() == QMetaType::QString) {
        const QString& name = *static_cast<const QString*>(index.constData());
        const auto it = m_Positions.constFind(name);
        if (it != m_Positions.constEnd())
            return it.value();
        const int i = m_Recordset->fieldIndex(index);
        // Reached after a successful lookup, so a name whose lookup throws is not remembered.
        m_Positions.insert(name, i);
        return i;
    }
    return m_Recordset->fieldIndex(index);
}

com::ComPtr<IwbnField> CRecordsetFields::Item(const QVariant& index)
{
    try {
        if (!m_Recordset)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("wbnDAO"));
        const int field = position(index);
        if (m_Items.size() <= static_cast<size_t>(field)) // room for every field at once
            m_Items.resize(std::max<size_t>(field + 1, m_Recordset->fieldCount()));
        com::ComPtr<CField>& item = m_Items[field];
        // A count of 1 means that the cache is the sole holder.
        if (!item || item->refCount() != 1) {
            item = com::make<CField>();
            item->setRecordsetField(m_Recordset, field);
        }
        return com::ComPtr<IwbnField>(item.get());
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordsetFields_Item"));
    }
}

int32_t CRecordsetFields::Count()
{
    try {
        if (!m_Recordset)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("wbnDAO"));
        return m_Recordset->fieldCount();
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnRecordsetFields_Count"));
    }
}

} // namespace wbnDAO
