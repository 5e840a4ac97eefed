// The splash window frmSplash: the start-up's splash with its minimum time, and the about window.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QTimer>

class QLabel;
class QWindow;

namespace qvShell {

class frmSplash : public QDialog {
public:
    // Loading the window starts its timer; `interval` is the splash's minimum time.
    explicit frmSplash(QWidget* parent = nullptr, int interval = 3500);

    // True from loading until the timer first fires.
    bool Waiting() const;
    QString versionCaption() const;
    // The product's splash picture, drawn at its designed size.
    static QPixmap splashPicture();
    // Once another window of the program has sent the splash off the screen, it stays away
    // until it is closed: showing it again changes nothing.
    void setVisible(bool visible) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    bool DebugMode();
    void CenterMe();
    void keepAway();
    void Form_Deactivate(QWindow* active);

    QString module_;
    bool waiting_ = true;
    bool sentAway_ = false;
    bool hadFocus_ = false;
    QTimer SSSplash1_;
    QLabel* lblVersion_ = nullptr;
    QLabel* Image1_ = nullptr;
};

} // namespace qvShell
