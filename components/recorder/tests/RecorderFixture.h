// The recorder's test fixture: a real data file, the page hosted in a shown window, and the
// day view's children found by name; the session panel is the one in the suite's folder.
#pragma once

#include "ComErrors.h"
#include "LocaleScope.h"
#include "MessageBoxes.h"
#include "PageFixture.h"

#include "QuorvaleExports.h"
#include "QuorvalePages.h"
#include "QuorvaleSchema.h"
#include "QuorvaleTextSupplier.h"
#include "qvSchemaManager.h"
#include "wbnDatabase.h"

#include "com/ComError.h"
#include "com/Factory.h"
#include "ui/FlexGrid.h"
#include "ui/WindowHandles.h"
#include "vb/Colors.h"
#include "vb/Format.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace recordertest {

using ui::FlexGrid;

// The suite runs twice: beside the reminders component and in a folder without it.
inline bool withReminders()
{
    return QFile::exists(qvtest::testFolder() + "/qvToDoList.so");
}

inline QString jetDate(const QDate& d)
{
    return QString("#%1/%2/%3#").arg(d.month()).arg(d.day()).arg(d.year());
}

// A translation that writes the page caption in capitals and puts brackets into captions.
class TranslatedSession : public qvtest::TestSession {
public:
    QString TranslateLabel(const QString& inDefaultText) override
    {
        if (inDefaultText == "Recorder")
            return "SESSION RECORDER";
        if (inDefaultText == "Start")
            return "Beginn] FROM X; [";
        return inDefaultText;
    }
};

class Recorder : public qvtest::PageFixture {
protected:
    Recorder() : PageFixture(qvtest::schemaUpdatesScript()) {}

    void connect(const com::ComPtr<qvtest::TestSession>& s, const QString& file = "QUORVALE.DAT") override
    {
        s->setSysFirstDayOfWeek("1");
        s->setSysColor(SYSCOLOR_HIGHLIGHT, 0x00FF8080);
        s->setSysColor(SYSCOLOR_HEADINGS, 0x00808000);
        PageFixture::connect(s, file);
    }
    com::ComPtr<IQuorvaleSchemaGenerator> generator()
    {
        return com::CreateObject<IQuorvaleSchemaGenerator>(QStringLiteral("qvRecorder.CServer"));
    }
    void applyPatch(const com::ComPtr<SchemaPatch>& p)
    {
        for (int32_t s = 1; s <= p->Count(); ++s)
            db->UpdateSchema(p->Item(s));
    }
    // Every table through the schema manager, as a new data folder receives them.
    void createTables()
    {
        com::CreateObject<qvSchemaManager::ICServer>(qvSchemaManager::CLSID_CServer)->ApplyNewSchemaUpdates(session);
    }
    int32_t addSession(const QDate& day, const QString& start, const QString& end, const QString& hours,
                       const QString& details = "x")
    {
        db->ExecuteSQL(QString("INSERT INTO SESSION (DAYDATE, WEEKNO, WEEKDAY, STARTTIME, ENDTIME, BREAK, HOURS, "
                               "DETAILS) VALUES (%1, '%2', 'MON', '%3', '%4', '00:00', %5, '%6')")
                           .arg(jetDate(day), day.toString("yyyyMM"), start, end, hours, details));
        return cell("SELECT MAX(SESSIONID) FROM SESSION").toInt();
    }

    // The object name of the session panel's window.
    virtual QString panelName() const { return "fxSessionPanel"; }
    void open()
    {
        ASSERT_NO_FATAL_FAILURE(showPage(QStringLiteral("qvRecorder.CServer")));
        page->SetupPage();
        list = window->findChild<QWidget*>("picPanel_2")->findChild<FlexGrid*>();
        calendar = window->findChild<QWidget*>("picPanel_0")->findChild<FlexGrid*>("VS");
        panel = window->findChild<QWidget*>("picPanel_3")->findChild<QWidget*>(panelName());
        ASSERT_TRUE(list && calendar && panel);
    }

    QString total() const { return window->findChild<QLabel*>("lblTotal")->text(); }
    QString dateHeader() const { return window->findChild<QLabel*>("lblDate")->text(); }
    QString lastRefresh() const { return refreshes().value(refreshes().size() - 1); }
    // Records of the day list (two grid rows each) as "START-END DURATION|HOURS", the add-new
    // record last.
    QStringList records() const
    {
        QStringList out;
        for (int r = 1; r + 1 < list->rows() + 1; r += 2)
            out << list->textMatrix(r, 0) + "-" + list->textMatrix(r, 1) + " " + list->textMatrix(r, 4) + "|" +
                       list->textMatrix(r, 3);
        return out;
    }
    void clickRecord(int k, bool twice = false)
    {
        const int r = 1 + 2 * k;
        const QPoint at = list->cellRect(r, 6).center();
        if (twice)
            QTest::mouseDClick(list->viewportOf(r), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(list->viewportOf(r), Qt::LeftButton, {}, at);
    }
    // The calendar cell of a day of the month shown.
    QPoint dayCell(int day) const
    {
        for (int r = 1; r < calendar->rows(); r += 2)
            for (int c = 1; c <= 7; ++c)
                if (calendar->textMatrix(r, c) == QString::number(day) &&
                    vb::fromQColor(calendar->cell(FlexGrid::CellForeColor, r, c).value<QColor>()) != 0x808080)
                    return {r, c};
        return {-1, -1};
    }
    void pickDay(int day)
    {
        const QPoint rc = dayCell(day);
        ASSERT_GE(rc.x(), 0);
        QTest::mouseClick(calendar->viewportOf(rc.x()), Qt::LeftButton, {},
                          calendar->cellRect(rc.x(), rc.y()).center());
    }
    QString dayText(int day) const
    {
        const QPoint rc = dayCell(day);
        return calendar->textMatrix(rc.x() + 1, rc.y());
    }
    QAbstractButton* button(const char* name) const { return panel->findChild<QAbstractButton*>(name); }
    void type(const char* field, const QString& text)
    {
        auto* e = panel->findChild<QLineEdit*>(field);
        e->clear();
        QTest::keyClicks(e, text);
    }
    bool editable() const
    {
        return window->findChild<QWidget*>("picPanel_0")->isEnabled() &&
               window->findChild<QWidget*>("picPanel_2")->isEnabled();
    }
    auto exports() { return page.as<IQuorvaleExports>(); }

    FlexGrid* calendar = nullptr;
    // Days of the current month that are never today: day views of other days.
    const QDate today = QDate::currentDate();
    const QDate other = QDate(today.year(), today.month(), today.day() == 2 ? 3 : 2);
    const QDate third = QDate(today.year(), today.month(), today.day() == 4 ? 5 : 4);
};

// The day view with the real session panel (the suites that link qvSessions).
class RecorderWithPanel : public Recorder {
protected:
    QString panelName() const override { return "fSessionView"; }
    // The field of the editor open now (an editor closed before may not be deleted yet).
    QLineEdit* time(int i) const
    {
        for (auto* t : panel->findChildren<QLineEdit*>(QString("txtTime_%1").arg(i)))
            if (t->isVisible())
                return t;
        return nullptr;
    }
    void typeTime(int i, const char* digits)
    {
        QLineEdit* t = time(i);
        ASSERT_NE(t, nullptr);
        t->setFocus();
        QTest::mouseClick(t, Qt::LeftButton);
        t->selectAll();
        QTest::keyClicks(t, digits);
    }
    void save() { QTest::mouseClick(button("cmd_4"), Qt::LeftButton); }
    void cancel() { QTest::mouseClick(button("cmd_5"), Qt::LeftButton); }
};

} // namespace recordertest
