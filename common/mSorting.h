// mSorting: the Shell sort that orders the component manager's lists and the translation file's labels.
#pragma once

#include <QStringList>

namespace qvcommon {
namespace mSorting {

// Sorts in place by character codes (gaps 1, 4, 13, 40, ...); equal texts pass each other
// when descending.
void ShellSortString(QStringList& sArray, bool bDescending = false);

} // namespace mSorting
} // namespace qvcommon
