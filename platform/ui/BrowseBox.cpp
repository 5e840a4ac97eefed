// The folder and file browse box, on a line edit, a tool button and Qt's own file dialog.
#include "ui/BrowseBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace ui {

BrowseBox::BrowseBox(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("txtPath"));
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("cmdBrowse"));
    button_->setText(QStringLiteral("..."));
    button_->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, [this] { emit Change(); });
    connect(button_, &QToolButton::clicked, this, [this] { browse(); });
}

QString BrowseBox::text() const
{
    return edit_->text();
}

void BrowseBox::setText(const QString& text)
{
    edit_->setText(text);
}

void BrowseBox::setLocked(bool locked)
{
    locked_ = locked;
    edit_->setReadOnly(locked);
    // A locked path reads as a read-only field: on the window's colour and out of the Tab
    // order, its text still selectable and copied with the mouse and Ctrl+C. The box's focus
    // goes to the browse button, the one way to change it.
    edit_->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
    setFocusProxy(locked ? static_cast<QWidget*>(button_) : edit_);
    QPalette look;
    if (locked) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            look.setColor(group, QPalette::Base, palette().color(group, QPalette::Window));
    }
    // An empty palette is the box's own again.
    edit_->setPalette(locked ? look : QPalette());
}

QString BrowseBox::qtFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, with or without an extension.
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        QString caption = parts[i];
        // Qt reads the patterns from the last parentheses of an entry.
        if (!caption.contains(QLatin1Char('(')))
            caption += QStringLiteral(" (%1)").arg(patterns);
        else
            caption =
                QStringLiteral("%1 (%2)").arg(caption.left(caption.lastIndexOf(QLatin1Char('('))).trimmed(), patterns);
        out << caption;
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// Where the dialog opens: the nearest existing folder of the path in the box, else the
// user's home folder (never the program's working folder).
QString startFolder(const QString& path)
{
    if (!path.isEmpty() && QDir::isAbsolutePath(path)) {
        for (QFileInfo at(QDir::cleanPath(path));; at.setFile(at.absolutePath())) {
            if (at.isDir())
                return at.absoluteFilePath();
            if (at.isRoot())
                break;
        }
    }
    return QDir::homePath();
}

} // namespace

bool BrowseBox::browse()
{
    QFileDialog dialog(this, dialogTitle_);
    // Qt's own dialog: the same on every desktop, and driven by tests like any window.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QString current = text().trimmed();
    switch (mode_) {
    case Mode::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setDirectory(startFolder(current));
        break;
    case Mode::OpenFile:
    case Mode::SaveFile:
        dialog.setFileMode(mode_ == Mode::OpenFile ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setAcceptMode(mode_ == Mode::OpenFile ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite_);
        if (!filter_.isEmpty())
            dialog.setNameFilter(qtFilter(filter_));
        if (!defaultExtension_.isEmpty())
            dialog.setDefaultSuffix(defaultExtension_);
        if (const QFileInfo info(current); current.isEmpty() || current.endsWith(QLatin1Char('/')) || info.isDir()) {
            dialog.setDirectory(startFolder(current));
        } else {
            dialog.setDirectory(startFolder(QDir::isAbsolutePath(current) ? info.absolutePath() : QString()));
            dialog.selectFile(info.fileName());
        }
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return false;
    setText(QDir::cleanPath(chosen.first()));
    return true;
}

bool BrowseBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || event->type() != QEvent::KeyPress || locked_)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Only a typed character is offered; editing and movement keys go straight to the text.
    if (typed.size() != 1 || !typed.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QWidget::eventFilter(watched, event);
    int16_t keyAscii = static_cast<int16_t>(typed.at(0).unicode());
    const int16_t before = keyAscii;
    emit KeyPress(keyAscii);
    if (keyAscii == 0)
        return true;
    if (keyAscii != before) {
        edit_->insert(QString(QChar(static_cast<char16_t>(keyAscii))));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
