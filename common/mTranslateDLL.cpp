// Text lookup: string table, then the session's translation; failures reported under "mTranslateDLL:".
#include "mTranslateDLL.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "com/StringTable.h"

namespace qvcommon {

namespace {

// Looks up a text by number in the string table and passes it through the session's translation.
// Both lookups do their work inside a try, so a failing table read and an absent session leave by
// the same reraise.
const QString MODULE = QStringLiteral("mTranslateDLL:");

com::ComPtr<IQuorvaleGlobalSession> requireSession()
{
    // Throws rather than returning null, so the callers can use the result without a test of their
    // own.
    auto s = session();
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, componentName());
    return s;
}

} // namespace

QString TRANSLBL(int32_t id)
{
    try {
        const QString text = com::LoadResString(id);
        return requireSession()->TranslateLabel(text);
    } catch (...) {
        reraise(MODULE, QStringLiteral("TRANSLBL"));
    }
}

QString TRANSMSG(int32_t id)
{
    try {
        const QString text = com::LoadResString(id);
        return requireSession()->TranslateMessage(QString::number(id), text, componentName());
    } catch (...) {
        reraise(MODULE, QStringLiteral("TRANSMSG"));
    }
}

} // namespace qvcommon
