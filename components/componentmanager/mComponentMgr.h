// The library's start-up module: TrimAtNull. Its session and error frames are qvcommon's.
#pragma once

#include <QString>

namespace qvComponentManager {
namespace mComponentMgr {

// The text up to its first NUL character.
QString TrimAtNull(const QString& sText);

} // namespace mComponentMgr
} // namespace qvComponentManager
