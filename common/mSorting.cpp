// mSorting: Shell sort of texts by character codes, independent of the user's locale.
#include "mSorting.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include <utility>

namespace qvcommon {

namespace {
const QString MODULE = QStringLiteral("mSorting");
} // namespace

namespace mSorting {

void ShellSortString(QStringList& sArray, bool bDescending)
{
    qvcommon::reported(MODULE, QStringLiteral("ShellSortString"), [&] {
        const qsizetype n = sArray.size();
        qsizetype gap = 0;
        while (gap <= n)
            gap = gap * 3 + 1;
        do {
            gap /= 3;
            for (qsizetype i = gap; i < n; ++i) {
                // Moved, not copied: the texts are shared and change places only.
                QString aside = std::move(sArray[i]);
                qsizetype j = i;
                while (j - gap >= 0 && (bDescending ? !(sArray[j - gap] > aside) : sArray[j - gap] > aside)) {
                    sArray[j] = std::move(sArray[j - gap]);
                    j -= gap;
                }
                sArray[j] = std::move(aside);
            }
        } while (gap > 1);
    });
}

} // namespace mSorting
} // namespace qvcommon
