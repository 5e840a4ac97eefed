// Start-up module of the administration component.
#include "mLists.h"

#include "ComponentSession.h"

#include "com/ComError.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace qvAdmin {

// Makes fonts whose point size may be a fraction, such as 8.25, puts text in proper case, and
// reads a colour through the current session, converting it to a number.
QFont designFont(const QString& family, double points, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QString properCase(const QString& s)
{
    return vb::StrConv(s, vb::vbProperCase);
}

int32_t sessionColor(int32_t setting)
{
    const auto s = qvcommon::session();
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET);
    return vb::CLng(s->sysColor(setting));
}

} // namespace qvAdmin
