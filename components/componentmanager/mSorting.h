// mSorting: the Shell sort that orders every list of the component manager.
#pragma once

#include <QStringList>

namespace qvComponentManager {
namespace mSorting {

// Sorts in place by character codes (gaps 1, 4, 13, 40, ...); equal texts pass each other
// when descending.
void ShellSortString(QStringList& sArray, bool bDescending = false);

} // namespace mSorting
} // namespace qvComponentManager
