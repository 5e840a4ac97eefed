// ComboBox: the maker's drop-down list (qvCombo.qvComboBox) of the system's forms.
#pragma once

#include "Export.h"

#include <QColor>
#include <QComboBox>
#include <QString>
#include <cstdint>

namespace ui {

// A drop-down list whose items are shown in the order added, each with an item number.
// Nothing can be typed into it. Writing listIndex selects an item and raises click; the
// user's choice raises click too. keyCode or keyAscii set to 0 in keyDown or keyPress is
// not handled further.
class QV_PLATFORM_EXPORT ComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);
    ~ComboBox() override;

    void Clear();
    // Appends an item; newIndex() is then its index.
    void AddItem(const QString& item);
    int NewIndex() const { return newIndex_; }
    int32_t ItemData(int index) const;
    void setItemData(int index, int32_t data);
    // The item's text; error 381 for an index outside the list.
    QString List(int index) const;
    int ListCount() const { return count(); }
    // -1 when no item is selected.
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);
    // The selected item's text, or the text last written while no item holds it.
    QString Text() const;
    // Selects the first item with exactly this text (raising click), or else shows the text
    // with no item selected.
    void setText(const QString& text);
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

signals:
    void click();
    void gotFocus();
    void lostFocus();
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void checkIndex(int index) const;
    // True while the event should go on to the list's own handling.
    bool keyEvents(QKeyEvent* e);

    int newIndex_ = -1;
    QColor backColor_;
    QString tag_;
    QString freeText_;
};

} // namespace ui
