// CServer: the calendar component's public class, a thin front for its month grid window.
#pragma once

#include "QuorvaleTextSupplier.h"
#include "com/Events.h"
#include "flxCalendar.h"
#include "qvCalendar.h"

#include <QPointer>

namespace qvCalendar {

// Creates the window on the first DisplayCalendar, forwards each member to it and relays
// its date changes to the host as DateChanged.
class CServer : public com::ComObject<ICServer, com::EventSource<CServerEvents>, IQValeTextSupplier>,
                private flxCalendarEvents {
public:
    CServer();
    ~CServer() override;

    void SetDate(const QDateTime& inDate) override;
    void SetCalendarCellValue(int16_t inDay, const QString& inText) override;
    QDateTime DateSelected() override;
    QString WeekNo() override;
    QWidget* DisplayCalendar(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QVariant& inDate) override;

private:
    // The window, or error 91 before the first DisplayCalendar.
    flxCalendar* shownCalendar() const;
    void DateChanged(QDateTime& dDate, bool& MonthChanged) override;

    QPointer<flxCalendar> oCal_;
};

} // namespace qvCalendar
