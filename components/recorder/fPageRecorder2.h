// fPageRecorder2: the recorder page's day view: the month calendar, the day's sessions, the
// session panel, a header with the day's date and total, and the reminders list.
#pragma once

#include "QuorvaleBrowser.h"
#include "QuorvaleToDoList.h"
#include "com/Events.h"
#include "qvCalendar.h"
#include "qvSessions.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QLabel;

namespace qvcommon {
class PagePanels;
}

namespace qvRecorder {

class RecorderEvents;
class ShapeBox;

class fPageRecorder2 : public QWidget {
public:
    // Loads the window hidden; its host embeds and shows it.
    fPageRecorder2();
    ~fPageRecorder2() override;

    // Creates the reminders list, the session panel, the list and the calendar, each once.
    void SetupPage();
    // Columns for the current duration format, and the calendar's day read again.
    void RefreshDisplay();
    QStringList ExportMenu();
    QString ExportSQL(int32_t inExportMenuIDX);
    // Releases the children and deletes the window.
    void Unload();

    // The events of the calendar, the list and the session panel (through RecorderEvents).
    void oCalendar_DateChanged(const QDateTime& dDate, bool bNewMonth);
    void SelChanged(const QString& ConsumerName);
    void DblClick(const QString& ConsumerName);
    void KeyDown(int16_t KeyCode, int16_t Shift, const QString& ConsumerName);
    void oSession_SessionCreated(int32_t outSessionID, const QDateTime& outDate);
    void oSession_SessionUpdated(int32_t outSessionID);
    void oSession_SessionDeleted(int32_t outSessionID);
    void oSession_SessionEditStart(bool bNewSession);
    void oSession_SessionEditEnd();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LayoutHeader();
    enum Panel { CALENDAR = 0, REMINDERS = 1, LIST = 2, SESSION = 3, HEADER = 5, PANELS = 6 };

    void Form_Load();
    void Form_QueryUnload();
    void SetEdgeStyle(bool extended, QWidget* window, uint32_t setBits, uint32_t clearBits);
    void SetBrowserListFormat();
    QString BrowserListSQL(const QDateTime& day);
    QString DateToEnglishUSFormat(const QDateTime& day);
    void LoadToDoList();
    void RefreshBrowser(const QDateTime& day);
    void SetSummaryDetails();
    void ShowDailyHours(int16_t month, int16_t year);
    // The day text of the calendar's selected day from the list's total; cleared when the
    // list holds no more than minRows records (the add-new record counted).
    void showDayTotal(int32_t minRows);
    QDateTime selectedDay();
    // The list's selected record shown in the session panel.
    void showSelectedInPanel();
    // Calendar and list usable again, when the session panel no longer edits.
    void endEditing();

    std::array<QWidget*, PANELS> picPanel_{};
    std::unique_ptr<qvcommon::PagePanels> panels_;
    ShapeBox* shape_[2] = {};
    QLabel* lblDate_ = nullptr;
    QLabel* lblTotal_ = nullptr;

    com::ComPtr<RecorderEvents> events_;
    com::ComPtr<qvCalendar::ICServer> oCalendar_;
    com::EventConnection calendarEvents_;
    com::ComPtr<qvSessions::ICServer> oSession_;
    com::EventConnection sessionEvents_;
    com::ComPtr<IQuorvaleBrowser> browser_;
    com::ComPtr<IQuorvaleAidToDoList> toDoList_;
    std::optional<QStringList> exportMenu_;
    // Between SessionEditStart and SessionEditEnd.
    bool editing_ = false;
    // While the add-new record is highlighted for the panel's own New: the selection event
    // must not re-point the panel from inside the list.
    bool startingEdit_ = false;
};

} // namespace qvRecorder
