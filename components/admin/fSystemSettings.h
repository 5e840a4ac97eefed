// fSystemSettings: the Display page's window: the five display colours, Reset to Defaults and
// the duration format. Every change is written at once into the host's registry transaction.
#pragma once

#include "QuorvaleAdmin.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QColorDialog;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace ui {
class CommandButtonX;
}

namespace qvAdmin {

// The colour text of a colour number: its red, green and blue parts and its hexadecimal form
// ("Red=214, Green=224, Blue=207; Hex=CFE0D6").
QString HighlightText(int32_t inColor);

class fSystemSettings : public QWidget {
public:
    static constexpr int ROWS = 5;

    fSystemSettings();
    ~fSystemSettings() override;

    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient);
    QWidget* hWnd() { return this; }
    // True once a colour or the duration format was changed here.
    bool IsDirty() const { return dirty_; }
    void SetupPage();
    void SetFocus();

private:
    void SetStaticRES();
    void GetColorSettings();
    // The colour dialog over this window, starting at `start`; Cancel gives `start` back.
    int32_t chooseColor(int32_t start);
    void cmdPickColor_Click(int index);
    void cmdResetColors_Click();
    void optDurationFormat_Click(int index);
    void changed(bool bRestartRequired);

    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
    QPointer<QColorDialog> m_cHookDlg;
    bool dirty_ = false;

    std::array<QGroupBox*, 2> fra_{};
    std::array<QLabel*, ROWS> lbl_{};
    std::array<QLabel*, ROWS> lblColor_{};
    // The colour number each colour label shows (the label's back colour).
    std::array<int32_t, ROWS> color_{};
    std::array<ui::CommandButtonX*, ROWS> cmdPickColor_{};
    ui::CommandButtonX* cmdResetColors_;
    std::array<QRadioButton*, 2> optDurationFormat_{};
};

} // namespace qvAdmin
