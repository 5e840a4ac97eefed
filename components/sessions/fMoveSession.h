// fMoveSession: the modal dialog that asks for the day a session is moved or copied to.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <optional>

class QLabel;

namespace ui {
class CommandButtonX;
class DatePicker;
} // namespace ui

namespace qvSessions {

// Each button closes the dialog; Move and Copy first tell the owner the chosen day, and the
// owner's handler runs to its end before the dialog closes.
class fMoveSession : public QDialog {
public:
    fMoveSession();
    ~fMoveSession() override;

    // The picker shows `day`, or today without one.
    void SetupForm(const std::optional<QDateTime>& day = std::nullopt);

    // The dialog's events, in their order of declaration.
    std::function<void()> Closing;
    std::function<void(QDateTime& dDate)> MoveSession;
    std::function<void(QDateTime& dDate)> CopySession;

    ui::DatePicker* dtDate() const { return dtDate_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void SetStaticRES();
    void transfer(bool move);
    void unload();

    bool unloaded_ = false;
    QLabel* label1_;
    ui::DatePicker* dtDate_;
    ui::CommandButtonX* cmdCopy_;
    ui::CommandButtonX* cmdMove_;
    ui::CommandButtonX* cmdCancel_;
};

} // namespace qvSessions
