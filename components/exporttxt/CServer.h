// wbnExportTXT.CServer: offers the one text format and makes its format objects.
#pragma once

#include "CExportTXT.h"
#include "ExportFormat.h"

namespace wbnExportTXT {

class CServer : public qvcommon::ExportFormatSupplier<CExportTXT> {};

} // namespace wbnExportTXT
