// The class table of the export wizard.
#include "CServer.h"

#include "com/Component.h"

QV_CLASS_TABLE(QV_CLASS("qvExporting.CServer", qvExporting::CLSID_CServer, qvExporting::CServer))
