// Path compaction to a pixel width.
#include "system/PathCompaction.h"

namespace sys {

QString compactPath(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const QString dots = QStringLiteral("...");
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = sep >= 0 ? path.mid(sep) : path; // with its separator
    const QString folder = sep >= 0 ? path.left(sep) : QString();
    // The longest start of the folder that still fits in front of "..." and the name.
    for (qsizetype n = folder.size(); n > 0; --n) {
        const QString candidate = folder.left(n) + dots + name;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    const QString bare = sep >= 0 ? name.mid(1) : name;
    const QString prefix = sep >= 0 ? dots + name.left(1) : QString();
    if (sep >= 0 && metrics.horizontalAdvance(prefix + bare) <= width)
        return prefix + bare;
    for (qsizetype n = bare.size() - 1; n > 0; --n) {
        const QString candidate = prefix + bare.left(n) + dots;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return sep >= 0 ? prefix : dots;
}

} // namespace sys
