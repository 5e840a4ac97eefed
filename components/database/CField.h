// One field of an engine recordset: name, value, size.
#pragma once

#include "dao/Recordset.h"
#include "wbnDAO.h"

#include <memory>

namespace wbnDAO {

class CField : public com::ComObject<IwbnField, ICField> {
public:
    CField();

    // The engine field: its recordset and its position there.
    void setRecordsetField(const std::shared_ptr<dao::Recordset>& inRecordset, int inField);

    QString FieldName() override;
    void setValue(const QVariant& RHS) override;
    QVariant Value() override;
    int32_t FieldSize() override;
    int32_t StoredText(QByteArrayView& bytes) override;

private:
    dao::Recordset& engine();
    std::shared_ptr<dao::Recordset> m_Recordset;
    int m_Field = -1;
};

} // namespace wbnDAO
