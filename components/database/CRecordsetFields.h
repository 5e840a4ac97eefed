// The fields of one engine recordset, by name or position.
#pragma once

#include "dao/Recordset.h"
#include "wbnDAO.h"

#include <memory>

namespace wbnDAO {

class CRecordsetFields : public com::ComObject<IwbnRecordsetFields, ICRecordsetFields> {
public:
    CRecordsetFields();

    void setRecordset(const std::shared_ptr<dao::Recordset>& RHS);

    com::ComPtr<IwbnField> Item(const QVariant& index) override;
    int32_t Count() override;

private:
    QString m_ClassName;
    std::shared_ptr<dao::Recordset> m_Recordset;
};

} // namespace wbnDAO
