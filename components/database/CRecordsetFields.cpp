// The fields of one engine recordset, by name or position.
#include "CRecordsetFields.h"

#include "CField.h"
#include "mDAO.h"

namespace wbnDAO {

CRecordsetFields::CRecordsetFields() : m_ClassName(QStringLiteral("CRecordsetFields")) {}

void CRecordsetFields::setRecordset(const std::shared_ptr<dao::Recordset>& RHS)
{
    try {
        m_Recordset = RHS;
    } catch (...) {
        Fault(m_ClassName, QStringLiteral("Recordset"));
    }
}

com::ComPtr<IwbnField> CRecordsetFields::Item(const QVariant& index)
{
    try {
        if (!m_Recordset)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("wbnDAO"));
        const int field = m_Recordset->fieldIndex(index);
        auto item = com::make<CField>();
        item->setRecordsetField(m_Recordset, field);
        return com::ComPtr<IwbnField>(item.get());
    } catch (...) {
        Fault(m_ClassName, QStringLiteral("IwbnRecordsetFields_Item"));
    }
}

int32_t CRecordsetFields::Count()
{
    try {
        if (!m_Recordset)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("wbnDAO"));
        return m_Recordset->fieldCount();
    } catch (...) {
        Fault(m_ClassName, QStringLiteral("IwbnRecordsetFields_Count"));
    }
}

} // namespace wbnDAO
