// What every export-format component answers alike: its one format's supplier and the
// descriptor members of its format object.
#pragma once

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "QuorvaleExportFormats.h"

namespace qvcommon {

// The members a format object answers from its class's TITLE and EXTENSION; the lets change nothing.
template <class Format, class... Extra> class ExportFormatObject : public com::ComObject<IQuorvaleXPortFmt, Extra...> {
public:
    QString Component() override { return QString(); }
    void setComponent(const QString&) override {}
    QString ExportFormatID() override { return QString(); }
    void setExportFormatID(const QString&) override {}
    QString ExportTitle() override { return Format::TITLE; }
    void setExportTitle(const QString&) override {}
    QString FileExtension() override { return Format::EXTENSION; }
    void setFileExtension(const QString&) override {}
};

// A component's CServer offering the one format Format as number 1.
template <class Format, class... Extra>
class ExportFormatSupplier : public com::ComObject<IQuorvaleXPortFmtSupplier, Extra...> {
public:
    QStringList ExportFormats() override
    {
        return reported(QStringLiteral("CServer"), QStringLiteral("IQuorvaleXPortFmtSupplier_ExportFormats"), [] {
            return QStringList{Format::TITLE + QLatin1Char(';') + componentName() + QLatin1Char(';') +
                               Format::EXTENSION + QStringLiteral(";1")};
        });
    }
    // Keeps obj as the component's session, also for a number it does not offer.
    com::ComPtr<IQuorvaleXPortFmt> GetExportFormatObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                         int32_t nID) override
    {
        return reported(QStringLiteral("CServer"), QStringLiteral("IQuorvaleXPortFmtSupplier_GetExportFormatObject"),
                        [&] {
                            setSession(obj);
                            if (nID != 1)
                                return com::ComPtr<IQuorvaleXPortFmt>();
                            return com::make<Format, IQuorvaleXPortFmt>();
                        });
    }
};

} // namespace qvcommon
