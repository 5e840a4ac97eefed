// The class table of the settings manager's library.
#include "CServer.h"

#include "com/Component.h"

QV_CLASS_TABLE(QV_CLASS("qvSettings.CServer", qvSettings::CLSID_CServer, qvSettings::CServer))
