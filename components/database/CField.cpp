// One field of an engine recordset: name, value, size.
#include "CField.h"

#include "mDAO.h"

namespace wbnDAO {

namespace {
// Presents one column of an engine recordset as an object. setRecordsetField must come first,
// because engine() throws while there is no recordset. No value is kept here: reads and writes go
// straight to the shared recordset at the stored position.
const QString MODULE = QStringLiteral("CField");
} // namespace

CField::CField() = default;

dao::Recordset& CField::engine()
{
    if (!m_Recordset)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("wbnDAO"));
    return *m_Recordset;
}

void CField::setRecordsetField(const std::shared_ptr<dao::Recordset>& inRecordset, int inField)
{
    try {
        // The shared pointer keeps the engine recordset alive as long as this field. The position
        // is not checked here, so a wrong one shows only when the field is used.
        m_Recordset = inRecordset;
        m_Field = inField;
    } catch (...) {
        Fault(MODULE, QStringLiteral("RecordsetField"));
    }
}

QString CField::FieldName()
{
    try {
        return engine().fieldName(m_Field);
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnField_FieldName"));
    }
}

void CField::setValue(const QVariant& RHS)
{
    try {
        engine().setValue(m_Field, RHS);
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnField_Value"));
    }
}

QVariant CField::Value()
{
    try {
        return engine().value(m_Field);
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnField_Value"));
    }
}

int32_t CField::FieldSize()
{
    try {
        dao::Recordset& rs = engine();
        const dao::FieldType type = rs.fieldType(m_Field);
        // These two types are measured by the value itself, the others by the size the field
        // reports.
        if (type == dao::FieldType::Memo || type == dao::FieldType::LongBinary)
            return rs.valueSize(m_Field);
        return rs.fieldSize(m_Field);
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnField_FieldSize"));
    }
}

int32_t CField::StoredText(QByteArrayView& bytes)
{
    try {
        // The engine fills the view, which owns no bytes: use them while the storage behind them
        // lasts. Results other than text or date become wbnStoredNone.
        switch (engine().storedText(m_Field, bytes)) {
        case dao::Recordset::StoredText::Text:
            return wbnStoredText;
        case dao::Recordset::StoredText::Date:
            return wbnStoredDate;
        default:
            return wbnStoredNone;
        }
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnField_StoredText"));
    }
}

} // namespace wbnDAO
