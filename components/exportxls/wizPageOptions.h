// The spreadsheet format's options window: the choice of the engine's spreadsheet ISAM format.
#pragma once

#include "QuorvaleExportFormats.h"
#include "wbnDatabase.h"

#include <QLabel>
#include <QWidget>

namespace ui {
class ComboBox;
}

namespace wbnExportXLS {

class wizPageOptions : public QWidget, public com::ComObject<IQuorvaleXportFmtOptPage> {
public:
    wizPageOptions();

    QWidget* FormHandle() override { return this; }
    // Keeps the database and fills the list anew.
    void SetupPage(const com::ComPtr<IwbnDatabase>& oDBMS);

    QLabel* lblCaption_;
    ui::ComboBox* cboFormats_;

private:
    // Every ISAM format of the engine whose engine is "Excel", in the registry's order.
    void GetExcelFormats();

    com::ComPtr<IwbnDatabase> db_;
    QString versionKey_;
};

} // namespace wbnExportXLS
