// frmReminderList: the reminders list window that a host page embeds: a numbered list under a
// count, and New, Edit and Delete buttons below it.
#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace ui {
class CommandButtonX;
class FlexGrid;
} // namespace ui

namespace qvToDoList {

class frmReminderList : public QWidget {
public:
    // Loads the window hidden; its host shows it.
    frmReminderList();
    ~frmReminderList() override;

    // Refills the list; keepRow keeps the current row selected, else the first reminder is.
    void RefreshList(bool keepRow);
    // Unloads the window.
    void Terminate();

    QStringList ExportMenu();
    QString ExportSQL(int32_t inExportMenuIDX);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Form_Load();
    void SetStaticRES();
    // The selected reminder's ReminderID, -1 for the header row or no current row.
    int32_t ReminderID();
    bool ProcessReminder();
    bool DeleteReminderItem();
    void DeleteReminder(int32_t id);
    void setHeader(int reminders);

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void flexG_AfterSelChange();
    void flexG_DblClick();
    void flexG_KeyDown(int keyCode);

    ui::FlexGrid* flexG_ = nullptr;
    QWidget* pic_ = nullptr;
    ui::CommandButtonX* cmdNew_ = nullptr;
    ui::CommandButtonX* cmdEdit_ = nullptr;
    ui::CommandButtonX* cmdDelete_ = nullptr;
    std::optional<QStringList> exportMenu_;
};

} // namespace qvToDoList
