// Start-up module of the lookups component: what its classes and windows share.
#include "mSessionLookups.h"

#include "ComponentSession.h"

#include "com/ComError.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace qvSessionLookups {

namespace {
const LookupTable tables[] = {
    {DATA_Project, QStringLiteral("PROJECT"), QStringLiteral("PROJECTID"), QStringLiteral("PROJECTNAME"),
     QStringLiteral("PROJECTDESC"), 1005, 1006, 138, 121, 122, 123, 106, 107},
    {DATA_Activity, QStringLiteral("ACTIVITY"), QStringLiteral("ACTIVITYID"), QStringLiteral("ACTIVITYNAME"),
     QStringLiteral("ACTIVITYDESC"), 1001, 1004, 102, 118, 119, 120, 103, 104},
};
} // namespace

const LookupTable* findLookupTable(int32_t dataType)
{
    for (const auto& t : tables)
        if (t.type == dataType)
            return &t;
    return nullptr;
}

const LookupTable& lookupTable(int32_t dataType)
{
    if (const LookupTable* t = findLookupTable(dataType))
        return *t;
    throw com::ComError(com::ERR_INVALID_CALL);
}

QString properCase(const QString& s)
{
    return vb::StrConv(s, vb::vbProperCase);
}

} // namespace qvSessionLookups
