// The class table of the spreadsheet export format.
#include "CExportXLS.h"
#include "CServer.h"

#include "com/Component.h"

QV_CLASS_TABLE(QV_CLASS("wbnExportXLS.CServer", wbnExportXLS::CLSID_CServer, wbnExportXLS::CServer),
               QV_CLASS("wbnExportXLS.CExportXLS", wbnExportXLS::CLSID_CExportXLS, wbnExportXLS::CExportXLS))
