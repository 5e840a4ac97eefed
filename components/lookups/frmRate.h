// frmRate: the modal window in which one rate gets its name, its description and the default flag.
#pragma once

#include "LookupDialog.h"

#include <QString>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;

namespace ui {
class CommandButtonX;
class TextArea;
class TextBox;
} // namespace ui

namespace qvSessionLookups {

// Rates are never created or deleted one by one: this window only changes one that exists.
class frmRate : public LookupDialog {
public:
    frmRate();
    ~frmRate() override;

    int32_t RateID() const { return rateID_; }
    // Shows the window modally and returns when Save or Cancel hides it.
    void EditItem(int32_t inItemID);

protected:
    void cmdSave_Click() override;

private:
    void Form_Load();
    void SetStaticRES();
    void setCaption();
    void updateSave();
    void SaveItem();
    void SetRateDefault();

    int32_t rateID_ = 0;
    // The check box's value as loaded, "0" or "1".
    QString defaultAsLoaded_;

    QLabel* label0_;
    ui::TextBox* txtRateName_;
    QLabel* label1_;
    ui::TextArea* txtRateDesc_;
    QCheckBox* chkDefault_;
    QLabel* lblCode_;
    QLabel* lblRateTable_;
};

} // namespace qvSessionLookups
