// The fields of one engine recordset, by name or position.
#pragma once

#include "dao/Recordset.h"
#include "wbnDAO.h"

#include <QHash>
#include <memory>
#include <vector>

namespace wbnDAO {

class CField;

class CRecordsetFields : public com::ComObject<IwbnRecordsetFields, ICRecordsetFields> {
public:
    CRecordsetFields();
    ~CRecordsetFields() override;

    void setRecordset(const std::shared_ptr<dao::Recordset>& RHS);

    com::ComPtr<IwbnField> Item(const QVariant& index) override;
    int32_t Count() override;

private:
    int position(const QVariant& index);
    std::shared_ptr<dao::Recordset> m_Recordset;
    // Names asked before, as written, and their positions: the columns of an engine
    // recordset never change.
    QHash<QString, int> m_Positions;
    // The last field object made for each position; handed out again only once no caller
    // holds it, so every caller still sees a field object of its own.
    std::vector<com::ComPtr<CField>> m_Items;
};

} // namespace wbnDAO
