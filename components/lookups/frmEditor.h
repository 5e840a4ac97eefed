// frmEditor: the modal window that creates or edits one project or one activity.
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

// The caller reads IsCancelled, ID and Title once the window is hidden.
class frmEditor : public LookupDialog {
public:
    frmEditor();
    ~frmEditor() override;

    // Both show the window modally and return when Save or Cancel hides it.
    void NewData(const QString& sName, int32_t inDataType);
    void EditData(int32_t inID, int32_t inDataType);

    int32_t ID() const { return id_; }
    // The name box's text, as typed.
    QString Title() const;

protected:
    // The name box's first visit puts the caret at the end; later ones select it whole.
    void boxGotFocus(QWidget* box) override;
    void cmdSave_Click() override;

private:
    void SetStaticRES();
    void showModal();
    void updateSaveFromName();
    bool nameIsBlank() const;
    bool ValidateForm();
    void SaveData();

    void chkDisabled_Click();
    void txtName_Change();
    void txtDesc_Change();

    int32_t id_ = -1;
    int32_t dataType_ = 0;
    // The stored name of an edited row, and its ExpiresOn as text when it is disabled.
    QString loadedName_;
    QString loadedDate_;
    bool nameHadFocus_ = false;

    QLabel* label0_;
    ui::TextBox* txtName_;
    QLabel* label1_;
    ui::TextArea* txtDesc_;
    QCheckBox* chkDisabled_;
};

} // namespace qvSessionLookups
