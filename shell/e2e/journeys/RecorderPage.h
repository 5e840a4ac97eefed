// What the journeys do on the recorder page: the day it shows, and going to another day as a
// user does, through the calendar.
#pragma once

#include "JourneyDriver.h"

#include <QDate>

namespace e2e::recorder {

// The recorder page docked in the main window.
Widget page(const Widget& main);
// The header's caption for the day: its long date in the program's language, led by the weekday.
QString dayCaption(const QDate& day);
// The caption the header shows.
QString shownCaption(const Widget& page);
// Goes to the day through the calendar's Enter Date (the month's title, then the item, then the
// date typed), and waits until the header shows it.
void showDay(const Widget& page, const QDate& day);
// The day list's rows under its headings, the cells of each joined by a tab.
QStringList dayRows(const Widget& page);

} // namespace e2e::recorder
