// One copy per deliverable: its own session variable, name and version.
#include "ComponentSession.h"

#include "com/Component.h"
#include "vb/Conversion.h"

#if !defined(QV_COMPONENT_NAME) || !defined(QV_VERSION_MAJOR)
#error "qvcommon is compiled into a deliverable that defines QV_COMPONENT_NAME and QV_VERSION_*"
#endif

namespace qvcommon {

namespace {
// Keeps the component's session and help file in function-local statics, each built on first use,
// and reaches the database and colour settings through that session. Until setSession supplies
// one, and again after cleanup, database() and sessionColor() throw ERR_OBJECT_NOT_SET.
com::ComPtr<IQuorvaleGlobalSession>& sessionVariable()
{
    static com::ComPtr<IQuorvaleGlobalSession> s;
    return s;
}
} // namespace

com::ComPtr<IQuorvaleGlobalSession> session()
{
    return sessionVariable();
}

void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    // The session outlives no library: the cleanup export lets go of it before Qt ends.
    static const bool registered = [] {
        // The static initializer runs once, so replacing the session later adds no second cleanup
        // handler; the handler clears whichever session is held by then.
        com::atCleanup([] { sessionVariable() = nullptr; });
        return true;
    }();
    (void)registered;
    sessionVariable() = obj;
}

QString componentName()
{
    return com::componentName();
}

QString versionText()
{
    return com::versionText();
}

com::ComPtr<IwbnDatabase> databaseOf(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    // A missing session and a session without a database both give null here and end in the same
    // error.
    auto db = obj ? obj->sysDB() : nullptr;
    if (!db)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, componentName());
    return db;
}

com::ComPtr<IwbnDatabase> database()
{
    return databaseOf(session());
}

int32_t sessionColor(int32_t setting)
{
    // The local pointer is both tested and used, so the check holds for the call below.
    auto s = session();
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, componentName());
    return vb::CLng(s->sysColor(setting));
}

namespace {
QString& helpFileVariable()
{
    static QString file;
    return file;
}
} // namespace

QString helpFile()
{
    return helpFileVariable();
}

void setHelpFile(const QString& file)
{
    helpFileVariable() = file;
}

} // namespace qvcommon
