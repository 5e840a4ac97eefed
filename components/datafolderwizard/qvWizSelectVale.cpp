// The class table of the data-folder wizard.
#include "CServer.h"

#include "com/Component.h"

QV_CLASS_TABLE(QV_CLASS("qvWizSelectVale.CServer", qvWizSelectVale::CLSID_CServer, qvWizSelectVale::CServer))
