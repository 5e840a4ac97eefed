// wbnExportTXT.CServer: offers the one text format and makes its format objects.
#pragma once

#include "QuorvaleExportFormats.h"
#include "wbnExportTXT.h"

namespace wbnExportTXT {

class CServer : public com::ComObject<IQuorvaleXPortFmtSupplier> {
public:
    QStringList ExportFormats() override;
    com::ComPtr<IQuorvaleXPortFmt> GetExportFormatObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                         int32_t nID) override;
};

} // namespace wbnExportTXT
