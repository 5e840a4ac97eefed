// Empty and Null, the two variant states of the run time, and the numeric test.
#pragma once

#include "Export.h"

#include <QVariant>

namespace vb {

// Empty: a variant never assigned (an invalid QVariant).
inline QVariant Empty()
{
    return QVariant();
}
// Null: a variant that holds no valid data (a database Null).
inline QVariant Null()
{
    return QVariant::fromValue(nullptr);
}

inline bool isEmpty(const QVariant& v)
{
    return !v.isValid();
}
inline bool isNull(const QVariant& v)
{
    return v.isValid() && v.typeId() == QMetaType::Nullptr;
}

// True for numbers, Booleans, Empty and texts that read as a number in the user's locale;
// False for Null, dates and other texts.
QV_PLATFORM_EXPORT bool IsNumeric(const QVariant& v);

// The variant holds a number of some kind (not a Boolean, not a text).
QV_PLATFORM_EXPORT bool isNumberType(const QVariant& v);
// The variant holds a date (QDateTime, QDate or QTime).
QV_PLATFORM_EXPORT bool isDateType(const QVariant& v);

} // namespace vb
