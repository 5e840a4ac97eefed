// modRegistry: one value read or written, errors reported through the session slot.
#include "modRegistry.h"

#include "mShared.h"
#include "qvAPI.h"

#include "com/ComError.h"
#include "registry/RegistryStore.h"
#include "vb/Conversion.h"

#include <QtEndian>

namespace qvAPI::modRegistry {

namespace {
// Reads or writes one value per call, opening or creating the key each time and converting between
// stored bytes and variants by type. Failures of the store and refused data are both thrown inside
// the try block, so they pass through the same catch, which reports them to the session and raises
// them again. A missing key on reading is a normal result and is not reported.
const QString MODULE = QStringLiteral("modRegistry:");

[[noreturn]] void fail(const QString& text)
{
    // The source stays empty here, so the prefix that clsRegistry adds becomes the whole source.
    throw com::ComError(com::SYSTEM_ERROR, QString(), text);
}
} // namespace

QVariant RegistryGetKeyValue(uint32_t inRoot, const QString& strKeyName, const QString& strValueName)
{
    try {
        registry::RegistryKey key;
        const int32_t rc = registry::RegistryKey::open(inRoot, strKeyName, key);
        // NotFound is separated from other codes so that an absent key reads as Empty, while a
        // store that cannot be opened raises an error.
        if (rc == registry::NotFound)
            return QVariant();
        if (rc != registry::Ok)
            fail(QStringLiteral("RegOpenKeyEx() failed (ERRNO = %1) with strKeyName := %2").arg(rc).arg(strKeyName));
        uint32_t type = 0;
        QByteArray data;
        if (key.queryValue(strValueName, type, data) != registry::Ok)
            return QVariant();
        switch (type) {
        case REG_SZ:
            return mShared::TrimNulls(registry::stringFromData(data));
        case REG_BINARY:
            return data; // exactly the stored bytes
        case REG_DWORD: {
            // The conversion below reads exactly four bytes, so longer data is cut and shorter
            // data is filled with zeros at the high end: the two bytes 4D 00 become 4D 00 00 00
            // and give 77.
            QByteArray four = data.left(4);
            four.append(QByteArray(4 - four.size(), '\0'));
            return qFromLittleEndian<int32_t>(four.constData());
        }
        default:
            return QVariant();
        }
    } catch (...) {
        mShared::ReportAndRaise(MODULE, QStringLiteral("RegistryGetKeyValue"));
    }
}

void RegistrySetKeyValue(uint32_t inRoot, const QString& strKeyName, const QString& strValueName, const QVariant& vData,
                         int32_t inType)
{
    try {
        registry::RegistryKey key;
        int32_t rc = registry::RegistryKey::create(inRoot, strKeyName, key);
        if (rc != registry::Ok)
            fail(QStringLiteral("RegCreateKeyEx FAILED (ERRCODE = %1) where strKeyName := %2").arg(rc).arg(strKeyName));
        // call names the step for the error message; text is filled for REG_SZ alone, so the
        // message shows no data for the other types.
        QString call, text;
        switch (inType) {
        case REG_SZ:
            call = QStringLiteral("RegSetValueExString");
            text = vb::CStr(vData);
            rc = key.setValue(strValueName, REG_SZ, registry::stringData(text));
            break;
        case REG_BINARY: {
            if (vData.metaType().id() != QMetaType::QByteArray)
                throw com::ComError(com::ERR_TYPE_MISMATCH);
            const QByteArray bytes = vData.toByteArray();
            // An empty array has no first element, hence the subscript error rather than a stored
            // value of zero bytes.
            if (bytes.isEmpty())
                throw com::ComError(com::ERR_SUBSCRIPT);
            call = QStringLiteral("RegSetValueExBinary");
            rc = key.setValue(strValueName, REG_BINARY, bytes);
            break;
        }
        case REG_DWORD: {
            bool ok = false;
            const qlonglong n = vData.toLongLong(&ok);
            // Two failures are told apart: "six" does not convert and is a type mismatch, while
            // 3000000000 converts but exceeds 2147483647 and is an overflow.
            if (!ok || n < INT32_MIN || n > INT32_MAX)
                throw com::ComError(ok ? com::ERR_OVERFLOW : com::ERR_TYPE_MISMATCH);
            // The bytes are stored in little-endian order whatever the processor's own order,
            // matching the read above.
            QByteArray four(4, '\0');
            qToLittleEndian(int32_t(n), four.data());
            call = QStringLiteral("RegSetValueExLong");
            rc = key.setValue(strValueName, REG_DWORD, four);
            break;
        }
        default:
            return;
        }
        // Name and text are filled in by one two-argument call, so a "%4" inside a value name is
        // not mistaken for the place of the text.
        if (rc != registry::Ok)
            fail(QStringLiteral("%1 FAILED (ERRCODE = %2) where strValueName := %3 and strData := %4")
                     .arg(call)
                     .arg(rc)
                     .arg(strValueName, text));
    } catch (...) {
        mShared::ReportAndRaise(MODULE, QStringLiteral("RegistrySetKeyValue"));
    }
}

} // namespace qvAPI::modRegistry
