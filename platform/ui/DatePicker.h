// DatePicker: the date-picker control of the system's forms, its value a whole day.
#pragma once

#include "Export.h"

#include <QDateEdit>
#include <QDateTime>

namespace ui {

// A date box with a drop-down month calendar in the user's short date format. Its value is
// always a whole day: a time given with it is dropped, and reading gives midnight.
// ValueChanged is raised for every change of the day, typed, picked or set. A click into the
// box selects the day, month or year under it, so that what is typed next replaces it.
class QV_PLATFORM_EXPORT DatePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);
    ~DatePicker() override;

    QDateTime value() const;
    // Error 380 for a value that is no date.
    void setValue(const QDateTime& day);
    void setValue(const QDate& day);
    // Wide enough for every day's text in the display format, not only the range's ends; the
    // control is never narrower than that.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void valueChanged(const QDateTime& day);

private:
    void keepRoom();
};

} // namespace ui
