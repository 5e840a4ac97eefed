// LookupDialog: what the component's modal editors share: Save and Cancel hide the window rather
// than close it, so that the caller can still read what it left; the window goes with its class.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QFrame;
class QLabel;

namespace ui {
class CommandButtonX;
class TextArea;
class TextBox;
} // namespace ui

namespace qvSessionLookups {

class LookupDialog : public QDialog {
public:
    bool IsCancelled() const { return cancelled_; }

protected:
    // A fixed dialog without close box, its client area in twips.
    LookupDialog(const QString& module, int widthTwips, int heightTwips);

    // Save and Cancel in a frame whose top edge shows as a line above them.
    void addButtons(const QRect& frame, int saveLeft, int cancelLeft);
    // The box takes the highlight colour while it has the focus; `name` names its handlers.
    void colourOnFocus(ui::TextBox* box, const QString& name);
    void colourOnFocus(ui::TextArea* box, const QString& name);
    // Highlighted, and its whole text selected.
    virtual void boxGotFocus(QWidget* box);
    // The window's set-up, once: its texts, flat borders on its text boxes, centred over the main
    // window, the session's highlight colour.
    void loadOnce(const std::function<void()>& setStaticRES, std::initializer_list<QWidget*> boxes, int32_t margin);
    virtual void cmdSave_Click() = 0;
    // Ends the modal run with the window kept.
    void hideWindow(bool cancelled);

    // Save and Cancel are the only ways out: no Escape, no Enter, no close box.
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    QString module_;
    bool cancelled_ = false;
    QColor highlight_;
    QFrame* frame1_ = nullptr;
    ui::CommandButtonX* cmdSave_ = nullptr;
    ui::CommandButtonX* cmdCancel_ = nullptr;

private:
    template <class Box> void colourBoxOnFocus(Box* box, const QString& name);

    bool loaded_ = false;
};

} // namespace qvSessionLookups
