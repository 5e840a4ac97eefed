// cRegistry: typed values, keys, enumerations and file-type associations.
#include "cRegistry.h"

#include "mShared.h"

#include "com/Component.h"
#include "registry/RegistryStore.h"
#include "system/SystemInfo.h"
#include "vb/Conversion.h"

#include <QtEndian>

#include <limits>

namespace qvAPI {

namespace {

// Works on one registry place held in the object: the root in ClassKey_, the path in SectionKey_,
// the value name in ValueKey_ and the type in ValueType_. Callers set these first and then read,
// write, delete or list. The association methods reuse the same fields, moving them from key to
// key and writing through SetClassValue, so the fields may point elsewhere afterwards. Failures
// mostly leave through Raise, while reading a value falls back to Default_.
constexpr int32_t ERR_REGISTRY = 26001;
// The hex literal is too large for int32_t, and the cast makes it the negative number callers
// compare with.
constexpr int32_t ERR_SET_VALUE = static_cast<int32_t>(0x800469A9);
constexpr int32_t ERR_ENUMERATE = static_cast<int32_t>(0x800469AA);
constexpr int32_t ERR_ASSOC_LIST = static_cast<int32_t>(0x800469AC);
constexpr int32_t ERR_ASSOC_CLASS = static_cast<int32_t>(0x800469AD);

uint32_t rootOf(ERegistryClassConstants key)
{
    return static_cast<uint32_t>(key);
}

// Expects exe to carry its own quotes already. With /p the result looks like "C:\a.exe" /p "%1",
// where %1 stays as written for the shell to fill in.
QString quoted(const QString& exe, const QString& verb)
{
    return exe + (verb.isEmpty() ? QString() : QLatin1Char(' ') + verb) + QStringLiteral(" \"%1\"");
}

// A 16- or 32-bit integer held by a variant, as the four bytes of a REG_DWORD value.
bool dwordOf(const QVariant& v, QByteArray& data)
{
    qint64 n = 0;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UChar:
        n = v.toLongLong();
        break;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Tested before the conversion to signed: 2^64 - 1 would become -1 there and slip through
        // the range check below.
        if (v.toULongLong() > std::numeric_limits<uint32_t>::max())
            return false;
        n = qint64(v.toULongLong());
        break;
    // Text, doubles and booleans are refused, even a text such as "42".
    default:
        return false;
    }
    // Accepts both readings of 32 bits, from -2^31 to 2^32 - 1. So -1 and 4294967295 are stored as
    // the same four bytes.
    if (n < std::numeric_limits<int32_t>::min() || n > qint64(std::numeric_limits<uint32_t>::max()))
        return false;
    data.resize(4);
    qToLittleEndian(uint32_t(n), data.data());
    return true;
}

} // namespace

QString cRegistry::Root() const
{
    return QString::number(static_cast<int32_t>(ClassKey_));
}

// Never returns, which the callers rely on: the code after a failed check assumes the check
// passed.
void cRegistry::Raise(int32_t inNumber, const QString& inDescription) const
{
    throw com::ComError(inNumber, com::componentName() + QLatin1String(".cRegistry"), inDescription);
}

// False for every failed open, so a store that cannot be read looks the same as a missing key.
bool cRegistry::KeyExists()
{
    registry::RegistryKey key;
    return registry::RegistryKey::open(rootOf(ClassKey_), SectionKey_, key) == registry::Ok;
}

bool cRegistry::CreateKey()
{
    registry::RegistryKey key;
    if (registry::RegistryKey::create(rootOf(ClassKey_), SectionKey_, key) != registry::Ok)
        Raise(ERR_REGISTRY, QStringLiteral("Failed to create registry Key: '") + SectionKey_);
    return true;
}

bool cRegistry::DeleteKey()
{
    if (registry::RegistryKey::remove(rootOf(ClassKey_), SectionKey_) != registry::Ok)
        Raise(ERR_REGISTRY,
              QStringLiteral("Failed to delete registry Key: '%1',Section: '%2").arg(Root(), SectionKey_));
    return true;
}

// Both the key and the value must exist; deleting a value that is already gone raises an error.
bool cRegistry::DeleteValue()
{
    registry::RegistryKey key;
    if (registry::RegistryKey::open(rootOf(ClassKey_), SectionKey_, key) != registry::Ok)
        Raise(ERR_REGISTRY,
              QStringLiteral("Failed to open key '%1',Section: '%2' for delete access").arg(Root(), SectionKey_));
    if (key.deleteValue(ValueKey_) != registry::Ok)
        Raise(ERR_REGISTRY, QStringLiteral("Failed to delete registry Key: '%1',Section: '%2',Key: '%3")
                                .arg(Root(), SectionKey_, ValueKey_));
    return true;
}

// Gives the stored value in a form that fits its type, or Default_ when the query fails.
QVariant cRegistry::Value()
{
    registry::RegistryKey key;
    registry::RegistryKey::open(rootOf(ClassKey_), SectionKey_, key);
    uint32_t type = 0;
    QByteArray data;
    if (key.queryValue(ValueKey_, type, data) != registry::Ok)
        return Default_;
    // Reading changes the object: ValueType_ takes the stored type, and a later setValue writes
    // with it. Code that reads a number and then saves text must set the type again in between.
    // When the default is returned, the type stays as it was.
    ValueType_ = ERegistryValueTypes(type);
    switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ:
        return registry::stringFromData(data);
    case REG_EXPAND_SZ:
        return sys::expandEnvironmentStrings(registry::stringFromData(data));
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        // Cuts or pads to four bytes so the conversion never reads past the end. The bytes 2a 00
        // become 2a 00 00 00, which is 42. The result is signed, so ff ff ff ff reads as -1.
        QByteArray four = data.left(4);
        four.append(QByteArray(4 - four.size(), '\0'));
        return type == REG_DWORD ? qFromLittleEndian<int32_t>(four.constData())
                                 : qFromBigEndian<int32_t>(four.constData());
    }
    default:
        return data; // exactly the stored bytes
    }
}

void cRegistry::setValue(const QVariant& RHS)
{
    QString shown; // for the error text only: a value without a text form shows as nothing
    try {
        shown = vb::CStr(RHS);
    } catch (...) {
    }
    // All four texts go into one arg call, which fills the places in a single pass. Association
    // commands contain "%1" themselves, and chained calls could replace that part of the value
    // instead.
    const QString w = QStringLiteral("Failed to set registry value Key: '%1',Section: '%2',Key: '%3' to value: '%4'")
                          .arg(Root(), SectionKey_, ValueKey_, shown);
    // A store that fails says why; a value the type cannot hold needs no more than w.
    const auto why = [&](int32_t status) {
        return status == registry::DiskFull || status == registry::StoreFailure
                   ? w + QStringLiteral(": ") + registry::statusText(status)
                   : w;
    };
    registry::RegistryKey key;
    // The key is created before the value is checked, so a refused value can still leave a new,
    // empty key behind.
    if (const int32_t created = registry::RegistryKey::create(rootOf(ClassKey_), SectionKey_, key);
        created != registry::Ok)
        Raise(ERR_REGISTRY, why(created));
    // Stands as the result until a write succeeds, so a type with no case below, such as
    // REG_MULTI_SZ, ends in the error after the switch.
    int32_t rc = registry::InvalidData;
    switch (ValueType_) {
    // This second conversion is not caught, so a value without a text form leaves with the
    // conversion's own error.
    case REG_SZ:
    case REG_EXPAND_SZ:
        // The caller's type decides: a stored folder or user text never comes back expanded.
        rc = key.setValue(ValueKey_, uint32_t(ValueType_), registry::stringData(vb::CStr(RHS)));
        break;
    case REG_BINARY: {
        // Only a byte array is accepted; text is not turned into bytes. An empty array is refused
        // as well, with the subscript error.
        if (RHS.metaType().id() != QMetaType::QByteArray)
            throw com::ComError(ERR_REGISTRY, com::componentName() + QLatin1String(".cRegistry"));
        const QByteArray bytes = RHS.toByteArray();
        if (bytes.isEmpty())
            throw com::ComError(com::ERR_SUBSCRIPT);
        rc = key.setValue(ValueKey_, REG_BINARY, bytes);
        break;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        QByteArray data;
        // Both number types are written as REG_DWORD with the lowest byte first. The stored type
        // matches the byte order, so Value gives the same number back.
        if (dwordOf(RHS, data))
            rc = key.setValue(ValueKey_, REG_DWORD, data); // no number: the write fails below
        break;
    }
    default:
        break;
    }
    if (rc != registry::Ok)
        Raise(ERR_SET_VALUE, why(rc));
}

// A key that cannot be opened gives an empty list and true, except when the store itself fails.
bool cRegistry::EnumerateValues(QStringList& sKeyNames, int32_t& iKeyCount)
{
    iKeyCount = 0;
    sKeyNames.clear();
    registry::RegistryKey key;
    int32_t rc = registry::RegistryKey::open(rootOf(ClassKey_), SectionKey_, key);
    int32_t longest = 0;
    if (rc == registry::Ok)
        rc = key.queryInfo(nullptr, nullptr, &longest);
    // Counts up until the store has no value at that index; that status ends the loop and is not
    // an error.
    for (int32_t i = 0; rc == registry::Ok; ++i) {
        QString name;
        rc = key.enumValue(i, name);
        if (rc == registry::Ok) {
            sKeyNames.append(name);
            ++iKeyCount;
        }
    }
    if (rc == registry::StoreFailure)
        Raise(ERR_ENUMERATE, registry::statusText(rc)); // a cut list would read as complete
    return true;
}

bool cRegistry::EnumerateSections(QStringList& sSect, int32_t& iSectCount)
{
    iSectCount = 0;
    sSect.clear();
    try {
        registry::RegistryKey key;
        int32_t rc = registry::RegistryKey::open(rootOf(ClassKey_), SectionKey_, key);
        for (int32_t i = 0; rc == registry::Ok; ++i) {
            QString name;
            rc = key.enumKey(i, name);
            if (rc == registry::Ok) {
                sSect.append(mShared::TrimNulls(name));
                ++iSectCount;
            }
        }
        if (rc == registry::StoreFailure)
            throw com::ComError(rc, QString(), registry::statusText(rc));
    } catch (...) {
        const com::ComError e = com::currentError();
        // Replaces the number and source of whatever went wrong and keeps only the description, so
        // callers have one error number to test for.
        Raise(ERR_ENUMERATE, e.description());
    }
    return true;
}

// Writes one value twice, first below HKEY_CLASSES_ROOT and then below SOFTWARE\Classes in
// HKEY_LOCAL_MACHINE, so section ".abc" also goes to "SOFTWARE\Classes\.abc". If the first write
// fails, the second is not tried. SectionKey_ is put back on success and on failure, but ClassKey_
// is left at the root last used.
void cRegistry::SetClassValue(const QString& sValue)
{
    const QString section = SectionKey_;
    ClassKey_ = HKEY_CLASSES_ROOT;
    setValue(sValue);
    ClassKey_ = HKEY_LOCAL_MACHINE;
    SectionKey_ = QStringLiteral("SOFTWARE\\Classes\\") + section;
    try {
        setValue(sValue);
    } catch (...) {
        SectionKey_ = section;
        throw;
    }
    SectionKey_ = section;
}

void cRegistry::CreateEXEAssociation(const QString& sExePath, const QString& sClassName,
                                     const QString& sClassDescription, const QString& sAssociation,
                                     const QString& sOpenMenuText, bool bSupportPrint, const QString& sPrintMenuText,
                                     bool bSupportNew, const QString& sNewMenuText, bool bSupportInstall,
                                     const QString& sInstallMenuText, int32_t lDefaultIconIndex)
{
    QString exe = sExePath.trimmed();
    if (!exe.startsWith(QLatin1Char('"')))
        exe.prepend(QLatin1Char('"'));
    // An empty path has become a single quote by now, which both starts and ends with one. The
    // size test adds the second, giving "" and not a lone quote.
    if (!exe.endsWith(QLatin1Char('"')) || exe.size() == 1)
        exe.append(QLatin1Char('"'));
    const QString& c = sClassName;
    ValueType_ = REG_SZ;
    // An empty name means the key's default value, which is where the shell looks for class names,
    // menu texts and commands.
    ValueKey_.clear();
    auto write = [this](const QString& section, const QString& value) {
        SectionKey_ = section;
        SetClassValue(value);
    };
    auto orDefault = [](const QString& text, const QString& fallback) { return text.isEmpty() ? fallback : text; };
    // The extension's key holds only the class name; the menu texts and commands are stored below
    // the class.
    write(QLatin1Char('.') + sAssociation, c);
    write(c, sClassDescription);
    write(c + QLatin1String("\\shell\\open"), orDefault(sOpenMenuText, QStringLiteral("&Open")));
    write(c + QLatin1String("\\shell\\open\\command"), quoted(exe, QString()));
    if (bSupportPrint) {
        write(c + QLatin1String("\\shell\\print"), orDefault(sPrintMenuText, QStringLiteral("&Print")));
        write(c + QLatin1String("\\shell\\print\\command"), quoted(exe, QStringLiteral("/p")));
    }
    if (bSupportInstall) {
        write(c + QLatin1String("\\shell\\add"),
              orDefault(sInstallMenuText, QStringLiteral("&Install ") + sAssociation));
        write(c + QLatin1String("\\shell\\add\\command"), quoted(exe, QStringLiteral("/a")));
    }
    if (bSupportNew) {
        write(c + QLatin1String("\\shell\\new"), orDefault(sNewMenuText, QStringLiteral("&New")));
        write(c + QLatin1String("\\shell\\new\\command"), quoted(exe, QStringLiteral("/n")));
    }
    // A negative index leaves the icon key unwritten, while 0 is a real index and gives
    // "C:\a.exe",0.
    if (lDefaultIconIndex >= 0)
        write(c + QLatin1String("\\DefaultIcon"), exe + QLatin1Char(',') + QString::number(lDefaultIconIndex));
}

void cRegistry::CreateAdditionalEXEAssociations(const QString& sClassName, QVariantList& vItems)
{
    const qsizetype n = vItems.size();
    // Six items make two triples and four raise the error before anything is written. An empty
    // list passes but still needs the class key.
    if (n % 3 != 0)
        Raise(ERR_ASSOC_LIST,
              QStringLiteral(
                  "Invalid parameter list passed to CreateAdditionalEXEAssociations - expected Name/Text/Command"));
    SectionKey_ = sClassName;
    // Looks below the root that ClassKey_ holds at this moment, so the caller has to choose it
    // beforehand.
    if (!KeyExists())
        Raise(ERR_ASSOC_CLASS,
              QStringLiteral("Error - attempt to create additional associations before class defined."));
    for (qsizetype i = 0; i < n; i += 3) {
        QString verb;
        try {
            verb = sClassName + QLatin1String("\\shell\\") + vb::CStr(vItems[i]);
        } catch (...) {
            continue; // no verb name: nothing of this triple can be placed
        }
        // Text and command have separate handlers, so a menu text that cannot be written does not
        // stop its command, and a bad triple does not stop the next.
        try {
            ValueType_ = REG_SZ;
            SectionKey_ = verb;
            ValueKey_.clear();
            SetClassValue(vb::CStr(vItems[i + 1]));
        } catch (...) {
        }
        try {
            // Built from verb and not from SectionKey_, so the path is right even when the step
            // above failed.
            SectionKey_ = verb + QLatin1String("\\command");
            ValueKey_.clear();
            SetClassValue(vb::CStr(vItems[i + 2]));
        } catch (...) {
        }
    }
}

} // namespace qvAPI
