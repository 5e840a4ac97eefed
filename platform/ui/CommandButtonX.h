// CommandButtonX: the command button of the system's forms.
#pragma once

#include "Export.h"

#include <QColor>
#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include <optional>

class QShortcut;

namespace ui {

// A push button with the button control's settings: caption with "&" mnemonic, tool tip,
// face and text colours, mouse icon with mouse pointer 99, Default (Enter) and Cancel
// (Escape) in its window. Click is QAbstractButton::clicked, raised only when enabled.
class QV_PLATFORM_EXPORT CommandButtonX : public QPushButton {
    Q_OBJECT

public:
    explicit CommandButtonX(QWidget* parent = nullptr);
    explicit CommandButtonX(const QString& caption, QWidget* parent = nullptr);
    ~CommandButtonX() override;

    QString caption() const { return text(); }
    void setCaption(const QString& caption)
    {
        setText(caption);
        fitCaption();
    }
    QString toolTipText() const { return toolTip(); }
    void setToolTipText(const QString& tip) { setToolTip(tip); }
    // Invalid colours mean the platform's button face and text.
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& color);
    // The pointer shown over the button while the mouse pointer is vb::vbCustom (99); other
    // pointer numbers are the run time's (vb::MousePointerConstants).
    QCursor mouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QCursor& icon);
    void setMouseIcon(const QPixmap& picture);
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    // Border style 1 is the platform's raised button; 4 a flat face framed by a one-pixel line
    // of the border colour (invalid: the window text colour).
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    bool isCancel() const { return cancel_ != nullptr; }
    void setCancel(bool cancel);
    // Enter in the button's window presses it when the widget with the focus does not take
    // Enter itself, in a dialog or in any other form.
    bool isDefault() const { return default_; }
    void setDefault(bool isDefault);

signals:
    void mouseEnter();
    void mouseLeave();
    // keyCode or keyAscii set to 0 stops the button's own handling of the key (Space, Enter,
    // Tab).
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void applyColours();
    // A caption wider than the face is drawn in a smaller size of the button's font.
    void fitCaption();
    static constexpr double MIN_CAPTION_POINTS = 6.0;
    std::optional<QFont> designFont_;
    QString fittedFor_;
    bool fitting_ = false;
    void applyPointer();

    QColor backColor_, foreColor_, borderColor_;
    int borderStyle_ = 1;
    QCursor mouseIcon_;
    bool hasMouseIcon_ = false;
    int mousePointer_ = 0;
    QShortcut* windowKey(Qt::Key key);

    void watchWindow();

    QShortcut* cancel_ = nullptr;
    bool default_ = false;
    QPointer<QWidget> keyWindow_;
};

} // namespace ui
