// The recorder page as the journeys use it.
#include "RecorderPage.h"

#include <QLocale>

namespace e2e::recorder {

Widget page(const Widget& main)
{
    return control(main, QStringLiteral("fPageRecorder2"), 20000);
}

QString dayCaption(const QDate& day)
{
    const QLocale language;
    const QString longDate = language.toString(day, QLocale::LongFormat);
    const QString weekday = language.dayName(day.dayOfWeek());
    return longDate.contains(weekday) ? longDate : weekday + QStringLiteral(", ") + longDate;
}

QString shownCaption(const Widget& page)
{
    return text(control(control(page, QStringLiteral("picPanel_5")), QStringLiteral("lblDate")));
}

void showDay(const Widget& page, const QDate& day)
{
    const QString caption = dayCaption(day);
    if (shownCaption(page) == caption)
        return;
    const Widget calendar = control(page, QStringLiteral("flxCalendar"));
    click(calendar, QStringLiteral("cmdGoto"));
    choosePopupItem(control(calendar, QStringLiteral("mnuPop")), QStringLiteral("mnuEnterDate"));
    const Widget box = window(QStringLiteral("QInputDialog"));
    // The short date of the program's language, with the year in full.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // As typed: without the direction marks some patterns hold (Arabic), which no one types.
    QString typed = day.toString(format);
    typed.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    type(box, typed);
    key(box, Qt::Key_Return);
    windowGone(QStringLiteral("QInputDialog"));
    waitFor([page, caption] { return shownCaption(page) == caption; },
            QStringLiteral("the recorder shows %1").arg(caption));
}

QStringList dayRows(const Widget& page)
{
    QStringList shown = rows(control(page, QStringLiteral("picPanel_2")));
    if (!shown.isEmpty())
        shown.removeFirst(); // the headings
    return shown;
}

} // namespace e2e::recorder
