// The class table of the text export format.
#include "CExportTXT.h"
#include "CServer.h"

#include "com/Component.h"

QV_CLASS_TABLE(QV_CLASS("wbnExportTXT.CServer", wbnExportTXT::CLSID_CServer, wbnExportTXT::CServer),
               QV_CLASS("wbnExportTXT.CExportTXT", wbnExportTXT::CLSID_CExportTXT, wbnExportTXT::CExportTXT))
