// The component manager's descriptors of pages, administration pages and export formats, with their collections.
#pragma once

#include "com/Unknown.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// One top-level page: the consumer creates Component + ".CServer" and asks it for page PageID.
struct IQuorvalePageRef : com::IUnknown {
    static constexpr com::Guid IID{"{D18A83EB-1F5B-413C-A429-C0CD3CDB9F5C}"};
    virtual void setComponent(const QString& RHS) = 0;
    virtual QString Component() = 0;
    // Kept as supplied ("1*" stays "1*"); read as a number only when the page is asked for.
    virtual void setPageID(const QString& RHS) = 0;
    virtual QString PageID() = 0;
    virtual void setPageTitle(const QString& RHS) = 0;
    virtual QString PageTitle() = 0;
    virtual void setDefaultPage(bool RHS) = 0;
    virtual bool DefaultPage() = 0;
};

// Items in the order of their Add calls, from 1, without keys.
struct IQuorvalePageRefColl : com::IUnknown {
    static constexpr com::Guid IID{"{5608357D-AD67-449E-888D-5802AC9431D6}"};
    // Appends the very object passed, not a copy.
    virtual void Add(const com::ComPtr<IQuorvalePageRef>& obj) = 0;
    // index: a position from 1; a text never finds an item.
    virtual com::ComPtr<IQuorvalePageRef> Item(const QVariant& index) = 0;
    virtual int32_t Count() = 0;
    // An enumerator over the items, first to last.
    virtual com::ComPtr<com::IUnknown> NewEnum() = 0;
};

// One administration page, listed under AdminSection.
struct IQuorvaleAdminTocEntry : com::IUnknown {
    static constexpr com::Guid IID{"{6DDD1867-AA03-49AD-A6BF-92C775FBEA17}"};
    virtual void setComponent(const QString& RHS) = 0;
    virtual QString Component() = 0;
    virtual void setPageID(const QString& RHS) = 0;
    virtual QString PageID() = 0;
    virtual void setPageTitle(const QString& RHS) = 0;
    virtual QString PageTitle() = 0;
    virtual void setAdminSection(const QString& RHS) = 0;
    virtual QString AdminSection() = 0;
};

struct IQuorvaleAdminTocEntryColl : com::IUnknown {
    static constexpr com::Guid IID{"{23903AC4-183D-44BB-8485-7392B9CFA0D5}"};
    // Not the field order of a supplier's item (section;title;component;page number).
    virtual void Add(const QString& sComponent, const QString& sPageTitle, const QString& sPageID,
                     const QString& sAdminSection) = 0;
    virtual com::ComPtr<IQuorvaleAdminTocEntry> Item(const QVariant& index) = 0;
    virtual int32_t Count() = 0;
    virtual com::ComPtr<com::IUnknown> NewEnum() = 0;
};

// One export format: the component manager's descriptor, and the format objects that write the files.
struct IQuorvaleXPortFmt : com::IUnknown {
    static constexpr com::Guid IID{"{1E87F88D-6E06-4164-ABC9-C2AB3511A164}"};
    virtual void setComponent(const QString& RHS) = 0;
    virtual QString Component() = 0;
    virtual void setExportFormatID(const QString& RHS) = 0;
    virtual QString ExportFormatID() = 0;
    virtual void setExportTitle(const QString& RHS) = 0;
    virtual QString ExportTitle() = 0;
    // Without the leading dot.
    virtual void setFileExtension(const QString& RHS) = 0;
    virtual QString FileExtension() = 0;
    // Description "|" file mask, for the destination's file dialog.
    virtual QString FileSaveAsFilter() = 0;
    // Writes the rows of sSQL into sOutputFile; sExportTableName names the sheet where a format has one.
    virtual void Export(const QString& sSQL, const QString& sOutputFile, const QString& sExportTableName) = 0;
};

struct IQuorvaleXPortFmtColl : com::IUnknown {
    static constexpr com::Guid IID{"{A5F75313-7EBB-4BBA-9E44-8183C0451CCB}"};
    // Not the field order of a supplier's item (title;component;extension;format number).
    virtual void Add(const QString& sComponent, const QString& sExportTitle, const QString& sFileExtension,
                     const QString& sExportFormatID) = 0;
    virtual com::ComPtr<IQuorvaleXPortFmt> Item(const QVariant& index) = 0;
    virtual int32_t Count() = 0;
    virtual com::ComPtr<com::IUnknown> NewEnum() = 0;
};
