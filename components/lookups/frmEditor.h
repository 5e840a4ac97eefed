// frmEditor: the modal window that creates or edits one project or one activity.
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

// Save and Cancel hide the window rather than close it, so that the caller can still read
// Cancelled, ID and Title; the window goes with its CProjectActivity.
class frmEditor : public QDialog {
public:
    frmEditor();
    ~frmEditor() override;

    // Both show the window modally and return when Save or Cancel hides it.
    void NewData(const QString& sName, int32_t inDataType);
    void EditData(int32_t inID, int32_t inDataType);

    int32_t ID() const { return id_; }
    bool Cancelled() const { return cancelled_; }
    // The name box's text, as typed.
    QString Title() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void loadOnce();
    void SetStaticRES();
    void showModal();
    void updateSaveFromName();
    bool nameIsBlank() const;
    bool ValidateForm();
    void SaveData();

    void cmdSave_Click();
    void cmdCancel_Click();
    void chkDisabled_Click();
    void txtName_Change();
    void txtDesc_Change();
    void txtName_GotFocus();
    void txtDesc_GotFocus();

    bool loaded_ = false;
    int32_t id_ = -1;
    int32_t dataType_ = 0;
    bool cancelled_ = false;
    // The stored name of an edited row, and its ExpiresOn as text when it is disabled.
    QString loadedName_;
    QString loadedDate_;
    QColor highlight_;
    bool nameHadFocus_ = false;

    QLabel* label0_;
    QLineEdit* txtName_;
    QLabel* label1_;
    QPlainTextEdit* txtDesc_;
    QCheckBox* chkDisabled_;
    QFrame* frame1_;
    ui::CommandButtonX* cmdSave_;
    ui::CommandButtonX* cmdCancel_;
};

} // namespace qvSessionLookups
