// The folder and file browse box: a path text with a browse button, change and key-press notifications.
#pragma once

#include "Export.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class QLineEdit;
class QToolButton;

namespace ui {

class QV_PLATFORM_EXPORT BrowseBox : public QWidget {
    Q_OBJECT
public:
    // What the browse button asks for: a folder, a file to open, or a file to save.
    enum class Mode { Folder, OpenFile, SaveFile };

    explicit BrowseBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }

    // Locked: the path is chosen only through the browse button; the text cannot be typed.
    bool locked() const { return locked_; }
    void setLocked(bool locked);

    // Dialog filters, in the system's form ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*")
    // or Qt's ("Text Files (*.txt);;All Files (*)").
    QString filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }
    // Added to a file name chosen without one in save mode ("txt", without the dot).
    QString defaultExtension() const { return defaultExtension_; }
    void setDefaultExtension(const QString& extension) { defaultExtension_ = extension; }
    QString dialogTitle() const { return dialogTitle_; }
    void setDialogTitle(const QString& title) { dialogTitle_ = title; }
    // Save mode asks before a chosen existing file is replaced, unless this is off.
    bool confirmOverwrite() const { return confirmOverwrite_; }
    void setConfirmOverwrite(bool confirm) { confirmOverwrite_ = confirm; }

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* browseButton() const { return button_; }

    // Opens the dialog of the mode at the current path; a chosen path replaces the text.
    // Returns whether a path was chosen.
    bool browse();

    // Qt's filter text of the system's "caption|pattern|..." form; a Qt filter stays as it is.
    static QString qtFilter(const QString& filter);

signals:
    // The text changed: typed, browsed or set.
    void Change();
    // A typed character, before it is inserted: set KeyAscii to 0 to drop it, or to another
    // character code to insert that one instead.
    void KeyPress(int16_t& KeyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    QToolButton* button_;
    Mode mode_ = Mode::Folder;
    bool locked_ = false;
    bool confirmOverwrite_ = true;
    QString filter_, defaultExtension_, dialogTitle_;
};

} // namespace ui
