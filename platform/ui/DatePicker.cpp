// DatePicker: the date-picker control of the system's forms, its value a whole day.
#include "DatePicker.h"

#include "com/ComError.h"

#include <QCalendarWidget>
#include <QLocale>

namespace ui {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    // The range of the run time's dates.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    setDate(QDate::currentDate());
    connect(this, &QDateEdit::dateChanged, this, [this](QDate d) { emit valueChanged(QDateTime(d, QTime(0, 0))); });
}

DatePicker::~DatePicker() = default;

QDateTime DatePicker::value() const
{
    return QDateTime(date(), QTime(0, 0));
}

void DatePicker::setValue(const QDateTime& day)
{
    setValue(day.date());
}

void DatePicker::setValue(const QDate& day)
{
    if (!day.isValid() || day < minimumDate() || day > maximumDate())
        throw com::ComError(380, QStringLiteral("DTPicker"));
    setDate(day);
}

} // namespace ui
