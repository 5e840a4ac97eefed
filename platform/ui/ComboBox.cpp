// ComboBox: the maker's drop-down list (qvCombo.qvComboBox) of the system's forms.
#include "ui/ComboBox.h"

#include "com/ComError.h"
#include "ui/KeyCodes.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace ui {

namespace {

// Runs a non-editable drop-down list whose shown text comes from the selected item or, while none
// is selected, from freeText_. setText fills freeText_ when no item matches; setListIndex, Clear
// and a choice by the user empty it, and Text and paintEvent read it. Key presses pass through
// keyEvents first, so handlers can stop a key before QComboBox acts on it.
constexpr int ITEM_NUMBER_ROLE = Qt::UserRole;
constexpr int32_t ERR_INVALID_PROPERTY_ARRAY_INDEX = 381;

} // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    // The user's choice, not the code's (setListIndex raises click itself).
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        freeText_.clear();
        emit click();
    });
}

ComboBox::~ComboBox() = default;

void ComboBox::Clear()
{
    clear();
    newIndex_ = -1;
    freeText_.clear();
}

void ComboBox::AddItem(const QString& item)
{
    // The user data of addItem is stored under Qt::UserRole, the role ItemData reads, so a new
    // item's number is 0 until setItemData changes it.
    addItem(item, QVariant(int32_t(0)));
    newIndex_ = count() - 1;
}

void ComboBox::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw com::ComError(ERR_INVALID_PROPERTY_ARRAY_INDEX);
}

int32_t ComboBox::ItemData(int index) const
{
    checkIndex(index);
    return itemData(index, ITEM_NUMBER_ROLE).toInt();
}

void ComboBox::setItemData(int index, int32_t data)
{
    checkIndex(index);
    // The base class is named because this class's two-argument setItemData hides the overload
    // that takes a role.
    QComboBox::setItemData(index, QVariant(data), ITEM_NUMBER_ROLE);
}

QString ComboBox::List(int index) const
{
    checkIndex(index);
    return itemText(index);
}

void ComboBox::setListIndex(int index)
{
    // Unlike checkIndex, this accepts -1, which clears the selection without a click. With three
    // items, -1 to 2 pass and 3 raises error 381.
    if (index < -1 || index >= count())
        throw com::ComError(ERR_INVALID_PROPERTY_ARRAY_INDEX);
    freeText_.clear();
    setCurrentIndex(index);
    if (index >= 0)
        emit click();
    update();
}

QString ComboBox::Text() const
{
    return currentIndex() >= 0 ? currentText() : freeText_;
}

void ComboBox::setText(const QString& text)
{
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An empty text skips the match, so writing it deselects even when the list holds an empty
    // item.
    if (index >= 0 && !text.isEmpty()) {
        setListIndex(index);
        return;
    }
    setCurrentIndex(-1);
    freeText_ = text;
    update();
}

void ComboBox::setBackColor(const QColor& color)
{
    backColor_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    setPalette(p);
    update();
}

bool ComboBox::keyEvents(QKeyEvent* e)
{
    // A handler may delete the box while a signal is being raised. The pointer then turns null,
    // and false tells the caller to leave the base handling alone.
    QPointer<ComboBox> alive(this);
    int code = keyCode(e);
    if (code != 0) {
        emit keyDown(code, shiftState(e->modifiers()));
        if (!alive)
            return false;
        // A key dropped in keyDown raises no keyPress either.
        if (code == 0)
            return false;
    }
    int ascii = keyAscii(e);
    if (ascii != 0) {
        emit keyPress(ascii);
        if (!alive || ascii == 0)
            return false;
    }
    return true;
}

bool ComboBox::event(QEvent* e)
{
    // Tab reaches the form's key handling instead of moving the focus by itself.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // The result is ignored because Tab is consumed whatever the handlers do.
            keyEvents(k);
            e->accept();
            return true;
        }
    }
    return QComboBox::event(e);
}

void ComboBox::keyPressEvent(QKeyEvent* e)
{
    if (!keyEvents(e)) {
        e->accept();
        return;
    }
    const int before = currentIndex();
    QComboBox::keyPressEvent(e);
    // Arrow keys choose an item as the mouse does.
    if (currentIndex() != before && currentIndex() >= 0) {
        freeText_.clear();
        emit click();
    }
}

void ComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // Switching windows or opening a popup, such as the box's own list, does not count as a focus
    // change.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        emit gotFocus();
}

void ComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        emit lostFocus();
}

void ComboBox::paintEvent(QPaintEvent* e)
{
    if (currentIndex() >= 0 || freeText_.isEmpty()) {
        QComboBox::paintEvent(e);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With no item selected the style option carries no item text, so the free text is put in
    // before the label is drawn.
    option.currentText = freeText_;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace ui
