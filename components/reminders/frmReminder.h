// frmReminder: the modal editor of one reminder; it writes the row itself.
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QPlainTextEdit;

namespace ui {
class CommandButtonX;
} // namespace ui

namespace qvToDoList {

class frmReminder : public QDialog {
public:
    explicit frmReminder(QWidget* parent);
    ~frmReminder() override;

    void NewItem();
    void EditItem(int32_t id);
    // True until Save has written the reminder, and again after Cancel.
    bool Cancelled() const { return cancelled_; }

protected:
    // Escape and the window's close: as Cancel.
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void SetStaticRES();
    void SaveReminder();
    void fitLine();
    void txtReminder_Change();
    void cmdSave_Click();
    void cmdCancel_Click();

    QPlainTextEdit* txtReminder_ = nullptr;
    QLabel* lblCreatedOnCaption_ = nullptr;
    QLabel* lblCreatedOn_ = nullptr;
    QLabel* lblAgeCaption_ = nullptr;
    QLabel* lblAge_ = nullptr;
    ui::CommandButtonX* cmdSave_ = nullptr;
    ui::CommandButtonX* cmdCancel_ = nullptr;

    int32_t reminderID_ = -1;
    bool cancelled_ = true;
    // Where the last change put text in, for cutting what goes beyond the width.
    int lastEnd_ = 0;
    int lastAdded_ = 0;
};

} // namespace qvToDoList
