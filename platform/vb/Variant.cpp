// Empty, Null and the numeric test.
#include "vb/Variant.h"

#include "vb/Conversion.h"

namespace vb {

// Sorts a QVariant by its stored type id, without converting the value. IsNumeric builds on the
// number test and parses only texts, through numberFromText.
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

bool isDateType(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime;
}

bool IsNumeric(const QVariant& v)
{
    // Booleans are added here because isNumberType leaves them out; Null is a valid variant of
    // another type and falls through to false.
    if (isEmpty(v) || isNumberType(v) || v.typeId() == QMetaType::Bool)
        return true;
    if (v.typeId() == QMetaType::QString)
        return numberFromText(v.toString()).has_value();
    return false;
}

} // namespace vb
