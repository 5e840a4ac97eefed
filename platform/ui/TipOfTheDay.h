// The tip-of-the-day control: a tip window over a tips file of one tip a line.
#pragma once

#include "Export.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QDialog;
class QLabel;
class QWidget;

namespace ui {

// Whether the window shows at start-up and which tip comes next are kept per user, so the
// next start shows the next tip.
class QV_PLATFORM_EXPORT TipOfTheDay : public QObject {
public:
    // The tip window is a window of `owner` and goes with it.
    explicit TipOfTheDay(QWidget* owner);
    ~TipOfTheDay() override;

    // Reads the tips: one a line, blank lines skipped. A file that cannot be read gives none.
    void setTipsFile(const QString& path);
    QString tipsFile() const { return file_; }
    QStringList tips() const { return tips_; }

    void setModal(bool modal) { modal_ = modal; }
    // The status line counts the tips ("Tip 2 of 8").
    void setStatusVisible(bool visible) { statusVisible_ = visible; }
    void setTipFont(const QFont& f) { tipFont_ = f; }
    void setPromptFont(const QFont& f) { promptFont_ = f; }

    // Read after start-up: whether the tip window is to be shown (true until the user turns it off).
    bool ShowAtStartup() const;
    void setShowAtStartup(bool show);

    // Shows the window with the next tip; nothing when there are no tips.
    void Show();
    QDialog* window() const { return dialog_; }
    QString currentTip() const;
    void NextTip();

private:
    void build();
    void showTip();
    QWidget* owner_;
    QString file_;
    QStringList tips_;
    int index_ = 0;
    bool modal_ = false;
    bool statusVisible_ = true;
    QFont tipFont_, promptFont_;
    QPointer<QDialog> dialog_;
    QLabel* tipLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QCheckBox* showCheck_ = nullptr;
};

} // namespace ui
