// Start-up module of the grid browser: version text, help file, the component-wide session
// and the error reports made through it.
#include "mBrowser.h"

#include "com/Component.h"

#include <QDebug>
#include <QVariantList>

namespace qvBrowser {

namespace {

struct Module {
    com::ComPtr<IQuorvaleGlobalSession> session;
    QString helpFile;
    Module()
    {
        com::atCleanup([this] { session = nullptr; });
    }
};

Module& module()
{
    static Module m;
    return m;
}

void report(int32_t raiseType, const QString& moduleName, const QString& procedure, const com::ComError& e)
{
    auto s = module().session;
    if (!s)
        return;
    QVariantList diagnostics;
    s->RaiseException(raiseType, com::componentName(), versionText(), moduleName, procedure, e.number(),
                      e.description(), 0, diagnostics);
}

} // namespace

QString versionText()
{
    return com::versionText();
}

QString helpFile()
{
    return module().helpFile;
}

void setHelpFile(const QString& file)
{
    module().helpFile = file;
}

com::ComPtr<IQuorvaleGlobalSession> session()
{
    return module().session;
}

void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    module().session = obj;
}

void raiseAgain(const QString& moduleName, const QString& procedure)
{
    const com::ComError e = com::currentError(com::componentName());
    try {
        report(0, moduleName, procedure, e);
    } catch (...) {
        // A report that fails must not hide the error it was reporting.
    }
    throw e;
}

void reportEnd(const QString& moduleName, const QString& procedure) noexcept
{
    try {
        const com::ComError e = com::currentError(com::componentName());
        if (session())
            report(1, moduleName, procedure, e);
        else
            qWarning("%s", qPrintable(QStringLiteral("%1.%2: %3").arg(moduleName, procedure, e.description())));
    } catch (...) {
    }
}

} // namespace qvBrowser
