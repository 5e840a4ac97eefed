// CXportFmt: one export format as the export wizard lists it; a value holder that writes nothing.
#pragma once

#include "qvComponentManager.h"

namespace qvComponentManager {

class CXportFmt : public com::ComObject<IQuorvaleXPortFmt, ICXportFmt> {
public:
    void setComponent(const QString& RHS) override;
    QString Component() override;
    void setExportFormatID(const QString& RHS) override;
    QString ExportFormatID() override;
    void setExportTitle(const QString& RHS) override;
    QString ExportTitle() override;
    void setFileExtension(const QString& RHS) override;
    QString FileExtension() override;
    // The real format objects answer these; the descriptor has no filter and exports nothing.
    QString FileSaveAsFilter() override { return QString(); }
    void Export(const QString&, const QString&, const QString&) override {}

private:
    QString m_sComponent, m_sExportFormatID, m_sExportTitle, m_sFileExtension;
};

} // namespace qvComponentManager
