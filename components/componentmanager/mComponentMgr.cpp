// The component manager's class table and its start-up module.
#include "mComponentMgr.h"

#include "CServer.h"

#include "com/Component.h"
#include "vb/Strings.h"

QV_CLASS_TABLE(QV_CLASS("qvComponentManager.CServer", qvComponentManager::CLSID_CServer, qvComponentManager::CServer))

namespace qvComponentManager {
namespace mComponentMgr {

QString TrimAtNull(const QString& sText)
{
    return vb::beforeNull(sText);
}

} // namespace mComponentMgr
} // namespace qvComponentManager
