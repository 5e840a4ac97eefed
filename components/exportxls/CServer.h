// wbnExportXLS.CServer: offers the one spreadsheet format and makes its format objects; its
// texts are offered for translation.
#pragma once

#include "CExportXLS.h"
#include "ExportFormat.h"
#include "QuorvaleTextSupplier.h"

namespace wbnExportXLS {

class CServer : public qvcommon::ExportFormatSupplier<CExportXLS, IQValeTextSupplier> {};

} // namespace wbnExportXLS
