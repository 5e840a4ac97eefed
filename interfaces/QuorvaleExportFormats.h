// The export-format plug-in role: the supplier, a format's options and its options window.
#pragma once

#include "QuorvaleDescriptors.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;
struct IQuorvaleGlobalSession;
struct IwbnDatabase;
struct IQuorvaleXportFmtOptPage;

// Offered by a format component's CServer.
struct IQuorvaleXPortFmtSupplier : com::IUnknown {
    static constexpr com::Guid IID{"{BF7382E5-0434-4BBA-AC6D-9A3C759E8455}"};
    // Items "title;component;extension;format number", in order.
    virtual QStringList ExportFormats() = 0;
    // A new format object for nID, or empty for a number the component does not offer.
    virtual com::ComPtr<IQuorvaleXPortFmt> GetExportFormatObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                                 int32_t nID) = 0;
};

// The optional second interface of a format object that has options.
struct IQuorvaleXportFmtOptions : com::IUnknown {
    static constexpr com::Guid IID{"{0B4573E9-2916-4FC8-867E-FCCCA7DEF863}"};
    // False with the message to show in sReason.
    virtual bool IsOptionPageComplete(QString& sReason) = 0;
    virtual com::ComPtr<IQuorvaleXportFmtOptPage> WizPageOptions(const com::ComPtr<IwbnDatabase>& oDBMS) = 0;
};

// The options window, which the export wizard makes a child of its page.
struct IQuorvaleXportFmtOptPage : com::IUnknown {
    static constexpr com::Guid IID{"{3B81E823-BA49-43F1-89AE-A274831A4D56}"};
    virtual QWidget* FormHandle() = 0;
};
