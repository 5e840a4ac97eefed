// The destination page (key "ExportDestination"): the file the export writes.
#pragma once

#include "wzPage.h"

namespace ui {
class BrowseBox;
}

namespace qvExporting {

class wzExportDestination : public wzPage {
public:
    wzExportDestination();

    QString PageTitle() override;
    QString PageDescription() override;
    void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override;
    void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override;

    // The path as the checks take it: spaces around each "/" and at the ends removed, the
    // format's extension added when missing.
    static QString cleanPath(const QString& typed, const QString& extension);
    // Whether a key typed at the end of `text` is dropped: a doubled ":" or "/", a space after
    // ":", "/" or a space.
    static bool dropsKey(const QString& text, QChar key);

    QLabel* lblComboCaption_;
    ui::BrowseBox* txtExportFile_;
    QLabel* lblDesc_;

private:
    void checkTarget(bool& Cancel);
};

} // namespace qvExporting
