// Class id, class interface and event of the calendar component.
#pragma once

#include "com/Unknown.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

class QWidget;
struct IQuorvaleGlobalSession;

namespace qvCalendar {

inline constexpr com::Guid CLSID_CServer{"{FC29C2D1-6600-4068-A814-4D352D413CD7}"};

// The month calendar a page embeds; the class also plays IQValeTextSupplier.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{F1CA1E24-65FE-4E0A-9457-8CC29BF3CB06}"};
    // Nothing before DisplayCalendar.
    virtual void SetDate(const QDateTime& inDate) = 0;
    // inDay: a day of the month shown; nothing before DisplayCalendar.
    virtual void SetCalendarCellValue(int16_t inDay, const QString& inText) = 0;
    // DateSelected and WeekNo fail before DisplayCalendar.
    virtual QDateTime DateSelected() = 0;
    // The week key: four-digit year and two-digit week number.
    virtual QString WeekNo() = 0;
    // Keeps obj as the component's session; without inDate (Empty) the calendar opens on today.
    virtual QWidget* DisplayCalendar(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                     const QVariant& inDate = QVariant()) = 0;
};

struct CServerEvents : com::IUnknown {
    static constexpr com::Guid IID{"{5041B3F6-FE06-4C47-A315-FF2D487C956D}"};
    // bNewMonth: the month was redrawn, so every day text must be written again.
    virtual void DateChanged(QDateTime& dDate, bool& bNewMonth) = 0;
};

} // namespace qvCalendar
