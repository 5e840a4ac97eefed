// cRegistry: the general registry accessor, aimed at one value by root, key path and name.
#pragma once

#include "qvAPI.h"

#include "com/Unknown.h"

namespace qvAPI {

// Works on one registry address held as object state: root, section and value name, together with
// a type and a default. The operations take no address themselves, so a caller sets ClassKey,
// SectionKey and, for a value, ValueKey before calling them. ValueType_ runs both ways: setValue
// writes with it, and a successful Value call replaces it with the stored type.
class cRegistry : public com::ComObject<IcRegistry> {
public:
    bool KeyExists() override;
    bool CreateKey() override;
    bool DeleteKey() override;
    bool DeleteValue() override;
    QVariant Value() override;
    void setValue(const QVariant& RHS) override;
    bool EnumerateValues(QStringList& sKeyNames, int32_t& iKeyCount) override;
    bool EnumerateSections(QStringList& sSect, int32_t& iSectCount) override;
    // Leaves ClassKey at HKEY_LOCAL_MACHINE, so the root has to be set again before the object is
    // used on another tree.
    void CreateEXEAssociation(const QString& sExePath, const QString& sClassName, const QString& sClassDescription,
                              const QString& sAssociation, const QString& sOpenMenuText, bool bSupportPrint,
                              const QString& sPrintMenuText, bool bSupportNew, const QString& sNewMenuText,
                              bool bSupportInstall, const QString& sInstallMenuText,
                              int32_t lDefaultIconIndex) override;
    void CreateAdditionalEXEAssociations(const QString& sClassName, QVariantList& vItems) override;
    ERegistryValueTypes ValueType() override { return ValueType_; }
    void setValueType(ERegistryValueTypes RHS) override { ValueType_ = RHS; }
    ERegistryClassConstants ClassKey() override { return ClassKey_; }
    void setClassKey(ERegistryClassConstants RHS) override { ClassKey_ = RHS; }
    QString SectionKey() override { return SectionKey_; }
    void setSectionKey(const QString& RHS) override { SectionKey_ = RHS; }
    QString ValueKey() override { return ValueKey_; }
    void setValueKey(const QString& RHS) override { ValueKey_ = RHS; }
    QVariant Default() override { return Default_; }
    void setDefault(const QVariant& RHS) override { Default_ = RHS; }

private:
    // Writes a text as the value under HKEY_CLASSES_ROOT and under the machine's classes.
    void SetClassValue(const QString& sValue);
    QString Root() const;
    [[noreturn]] void Raise(int32_t inNumber, const QString& inDescription) const;

    // Zero names no root: KeyExists gives false for it, Value gives the default, and creating or
    // writing raises an error.
    ERegistryClassConstants ClassKey_ = ERegistryClassConstants(0);
    QString SectionKey_;
    QString ValueKey_;
    // setValue refuses REG_NONE, so a new object needs a type before its first write.
    ERegistryValueTypes ValueType_ = REG_NONE;
    // Returned by Value when nothing is stored at the address; an invalid variant until it is set.
    QVariant Default_;
};

} // namespace qvAPI
