// The shell's texts by number from this library's string table, offered for translation too.
#include "QuorvaleTextSupplier.h"
#include "ShellTextProvider.h"

#include "com/Component.h"
#include "com/StringTable.h"

namespace ShellTextProvider {

class CServer : public com::ComObject<IShellTextProvider, IQValeTextSupplier> {
public:
    void Initialise(com::ComPtr<IQuorvaleGlobalSession>& obj) override { session_ = obj; }
    // The translation file's section of these texts is this library's, as for every text supplier.
    QString ComponentName() override { return com::componentName(); }
    void GetText(int32_t inID, QString& outText) override { outText = com::LoadResString(inID); }

private:
    com::ComPtr<IQuorvaleGlobalSession> session_;
};

} // namespace ShellTextProvider

QV_CLASS_TABLE(QV_CLASS("ShellTextProvider.CServer", ShellTextProvider::CLSID_CServer, ShellTextProvider::CServer))
