// flxPickList: the modal list from which the session editor picks a project or an activity.
#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>

namespace ui {
class CommandButtonX;
class FlexGrid;
} // namespace ui

namespace qvSessions {

// Used once per pick: SetFormat, RefreshPicklist, exec(), then Cancelled and SelectedRow.
class flxPickList : public QDialog {
public:
    flxPickList();
    ~flxPickList() override;

    // 1 projects, 2 activities.
    void SetFormat(int32_t format);
    void RefreshPicklist();
    bool Cancelled() const;
    // One text per column of the selection's top row: name, description, id.
    QStringList SelectedRow() const;

    ui::FlexGrid* grid() const { return flexG_; }

private:
    void SetStaticRES();
    void enableSelect();
    void cmdExit_Click();
    void cmdCancel_Click();
    void flexG_DblClick();

    int32_t format_ = 0;
    bool cancelled_ = true;
    ui::FlexGrid* flexG_;
    ui::CommandButtonX* cmdExit_;
    ui::CommandButtonX* cmdCancel_;
};

// A stored name as one cell of a TAB-separated list row: TABs and line breaks become spaces.
QString listCell(const QString& name);

} // namespace qvSessions
