// frmRate: the modal window in which one rate gets its name, its description and the default flag.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ui {
class CommandButtonX;
}

namespace qvSessionLookups {

// Rates are never created or deleted one by one: this window only changes one that exists.
class frmRate : public QDialog {
public:
    frmRate();
    ~frmRate() override;

    int32_t RateID() const { return rateID_; }
    bool IsCancelled() const { return cancelled_; }
    // Shows the window modally and returns when Save or Cancel hides it.
    void EditItem(int32_t inItemID);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void SetStaticRES();
    void setCaption();
    void updateSave();
    void SaveItem();
    void SetRateDefault();

    void cmdSave_Click();
    void cmdCancel_Click();

    bool loaded_ = false;
    bool cancelled_ = false;
    int32_t rateID_ = 0;
    QColor highlight_;
    // The check box's value as loaded, "0" or "1".
    QString defaultAsLoaded_;

    QLabel* label0_;
    QLineEdit* txtRateName_;
    QLabel* label1_;
    QPlainTextEdit* txtRateDesc_;
    QCheckBox* chkDefault_;
    QFrame* frame1_;
    ui::CommandButtonX* cmdSave_;
    ui::CommandButtonX* cmdCancel_;
    QLabel* lblCode_;
    QLabel* lblRateTable_;
};

} // namespace qvSessionLookups
