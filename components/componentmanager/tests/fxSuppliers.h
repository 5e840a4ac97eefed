// The supplier roles for the fixture components, each filled from one item list; QVFX_PAGES spoils page lists.
#pragma once

#include "QuorvaleAdmin.h"
#include "QuorvaleExportFormats.h"
#include "QuorvalePages.h"

#include "com/ComError.h"
#include "com/Component.h"

#include <QString>
#include <QStringList>

namespace fx {

// A role-less interface for fixture components that offer nothing beyond being creatable.
struct IBare : com::IUnknown {
    static constexpr com::Guid IID{"{6F1C2B7E-4E0A-4C55-9D7B-2A5E8C1F0B11}"};
};

struct PagesRole : IQuorvalePageRefSupplier {
    virtual QStringList pageItems() = 0;
    // QVFX_PAGES=short adds an item with two fields, =fail makes the list member fail.
    QStringList QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>&) override
    {
        const QByteArray how = qgetenv("QVFX_PAGES");
        if (how == "fail")
            throw com::ComError(1234, com::componentName() + QStringLiteral(".CServer"),
                                QStringLiteral("no pages today"));
        QStringList items = pageItems();
        if (how == "short")
            items.append(QStringLiteral("Broken;") + com::componentName());
        return items;
    }
    com::ComPtr<IQuorvalePage> GetQuorvalePageObject(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t) override
    {
        return {};
    }
};

struct AdminRole : IQuorvaleAdminPageSupplier {
    virtual QStringList adminItems() = 0;
    QStringList QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>&) override { return adminItems(); }
    com::ComPtr<IQuorvaleAdminPage> GetQuorvaleAdminPageObject(const com::ComPtr<IQuorvaleGlobalSession>&,
                                                               int32_t) override
    {
        return {};
    }
};

struct FormatsRole : IQuorvaleXPortFmtSupplier {
    virtual QStringList formatItems() = 0;
    QStringList ExportFormats() override { return formatItems(); }
    com::ComPtr<IQuorvaleXPortFmt> GetExportFormatObject(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t) override
    {
        return {};
    }
};

} // namespace fx
