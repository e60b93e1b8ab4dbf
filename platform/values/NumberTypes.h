#pragma once
// Internal to platform/values: the kinds of value that hold a plain number.
#include <QMetaType>

namespace Values::detail {

// Whole and floating-point numbers; the char kinds are not among them.
inline bool IsNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace Values::detail
