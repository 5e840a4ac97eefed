// The component manager's start-up module.
#include "mComponentMgr.h"

#include "vb/Strings.h"

namespace qvComponentManager {
namespace mComponentMgr {

QString TrimAtNull(const QString& sText)
{
    return vb::beforeNull(sText);
}

} // namespace mComponentMgr
} // namespace qvComponentManager
