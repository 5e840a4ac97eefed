// DatePicker: the date-picker control of the system's forms, its value a whole day.
#include "DatePicker.h"

#include "com/ComError.h"
#include "vb/DateTime.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace ui {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    // The edit holds a whole day with no zone, so a day whose midnight a zone skips is a day.
    setTimeSpec(Qt::UTC);
    setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    // The range of the run time's dates.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    setDate(vb::Date().date());
    connect(this, &QDateEdit::dateChanged, this, [this](QDate d) { emit valueChanged(vb::wallDate(d)); });
    lineEdit()->installEventFilter(this);
    keepRoom();
}

void DatePicker::keepRoom()
{
    // A minimum, so that a form's design width, too small for this platform's fonts, grows to
    // the right from the design's place.
    setMinimumWidth(0);
    setMinimumWidth(sizeHint().width());
}

void DatePicker::changeEvent(QEvent* e)
{
    QDateEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange || e->type() == QEvent::LocaleChange)
        keepRoom();
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    // The press has put the caret into a part of the date; a caret inside a part takes no digit,
    // a selected part takes what is typed in its place. A selection dragged by the user stays.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText() &&
        currentSection() != NoSection)
        setSelectedSection(currentSection());
    return QDateEdit::eventFilter(watched, event);
}

DatePicker::~DatePicker() = default;

QSize DatePicker::sizeHint() const
{
    // The base measures the first and last dates of the range only; a month's or a weekday's
    // name or another day's digits elsewhere can be wider. The first four weeks of each month
    // hold every month and weekday name and every day's digits but 29 to 31, which the last day
    // of the range brings.
    QSize hint = QDateEdit::sizeHint();
    const QFontMetrics fm(font());
    const auto advance = [&](const QDate& d) { return fm.horizontalAdvance(textFromDateTime(vb::wallDate(d))); };
    int widest = std::max(advance(minimumDate()), advance(maximumDate()));
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 28; ++day)
            widest = std::max(widest, advance(QDate(2026, month, day)));
    // The text box is the drop-down's edit field; inside it come two side margins of two pixels
    // and the cursor.
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    opt.subControls = QStyle::SC_ComboBoxEditField;
    opt.rect = QRect(QPoint(), hint);
    const int field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).width();
    hint.rwidth() += std::max(0, widest + 5 - field);
    return hint;
}

QDateTime DatePicker::value() const
{
    return vb::wallDate(date());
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
