// The day view with the real session panel, calendar and export formats on the days some zone's
// clocks jump: sessions booked, split, copied and moved there stay on their day, in its list,
// its calendar total and every export.
#include "RecorderFixture.h"
#include "TimeZone.h"
#include "ZoneCases.h"

#include "QuorvaleExportFormats.h"
#include "ui/ComboBox.h"
#include "ui/CommandButtonX.h"
#include "ui/DatePicker.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "xlsx/XlsxReader.h"

#include <QDialog>
#include <QLocale>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

using namespace recordertest;

class RecorderInZones : public RecorderWithPanel {
protected:
    // A new session of the day shown, typed into the panel and saved.
    void book(const char* start, const char* end)
    {
        clickRecord(0);
        QTest::mouseClick(button("cmd_0"), Qt::LeftButton);
        ASSERT_FALSE(editable());
        typeTime(0, start);
        typeTime(1, end);
        save();
    }
    // The calendar's month buttons until `day`'s month shows, then a click on the day.
    void showDay(const QDate& day)
    {
        auto* previous = window->findChild<QAbstractButton*>("cmdPreviousMonth");
        auto* next = window->findChild<QAbstractButton*>("cmdNextMonth");
        ASSERT_TRUE(previous && next);
        for (int guard = 0; guard < 240; ++guard) {
            const QDate shown = shownMonth();
            if (shown.year() == day.year() && shown.month() == day.month())
                break;
            QTest::mouseClick(shown > day ? previous : next, Qt::LeftButton);
        }
        pickDay(day.day());
    }
    // The month the calendar shows: the one before its next-month button's tip.
    QDate shownMonth() const
    {
        const QString tip = window->findChild<QAbstractButton*>("cmdNextMonth")->toolTip();
        return QLocale().toDate(tip, "MMMM yyyy").addMonths(-1);
    }
    // The day's session picked in the list to the transfer dialog, which takes `day`.
    void transfer(int record, const QDate& day, const char* which)
    {
        clickRecord(record);
        qvtest::ExpectDialog dialog([&](QDialog* d) {
            d->findChild<ui::DatePicker*>("dtDate")->setValue(day);
            QTest::mouseClick(d->findChild<ui::CommandButtonX*>(which), Qt::LeftButton);
        });
        QTest::mouseClick(button("cmd_3"), Qt::LeftButton);
        ASSERT_TRUE(dialog.wait());
    }
    QString day(const QDate& d) const { return jetDate(d); }
    // Texts of hours as the locale in force writes them.
    static QString local(QString text) { return text.replace('.', QLocale().decimalPoint()); }
    static QStringList local(const QStringList& texts)
    {
        QStringList out;
        for (const QString& t : texts)
            out << local(t);
        return out;
    }
};

TEST_F(RecorderInZones, SessionsOnTheDaysClocksJumpStayOnTheirDay)
{
    for (const auto& c : qvtest::zoneCases()) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day.toString("yyyy-MM-dd").toStdString());
        const qvtest::TimeZone zone(c.zone);
        ASSERT_TRUE(qvtest::inForce(c)) << "the zone is not in force";
        const QDate before = c.day.addDays(-1);
        if (&c == &qvtest::zoneCases().front())
            createTables();
        db->ExecuteSQL("DELETE FROM SESSION");
        addSession(before, "13:00", "14:00", "1", "copied");
        addSession(before, "15:00", "16:00", "1", "moved");
        open();
        showDay(c.day);

        // New on the day itself, and a second one over it refused.
        book("0900", "1130");
        EXPECT_TRUE(editable());
        EXPECT_EQ(records(), local(QStringList{"09:00-11:30 |2.50", "- |"}));
        {
            qvtest::ExpectMessageBox refused(QMessageBox::Ok, "overlaps");
            book("1000", "1200");
            EXPECT_TRUE(refused.seen());
        }
        cancel();
        EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION WHERE DAYDATE = " + day(c.day)), "1");

        // From the day before: the part after midnight, a copy and a move.
        showDay(before);
        {
            qvtest::ExpectMessageBox yes(QMessageBox::Yes, "split across midnight");
            book("2200", "0200");
        }
        // The view follows the last session made, the part on the day itself.
        EXPECT_EQ(records(), local(QStringList{"00:00-02:00 |2.00", "09:00-11:30 |2.50", "- |"}));
        showDay(before);
        EXPECT_EQ(records(), local(QStringList{"13:00-14:00 |1.00", "15:00-16:00 |1.00", "22:00-00:00 |2.00", "- |"}));
        transfer(0, c.day, "cmdCopy");
        showDay(before);
        transfer(1, c.day, "cmdMove");

        EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION WHERE DAYDATE = '' OR DAYDATE IS NULL"), "0");
        EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION WHERE DAYDATE = " + day(c.day)), "4");
        EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION WHERE DAYDATE = " + day(before)), "2");
        showDay(c.day);
        EXPECT_EQ(records(), local(QStringList{"00:00-02:00 |2.00", "09:00-11:30 |2.50", "13:00-14:00 |1.00",
                                               "15:00-16:00 |1.00", "- |"}));
        EXPECT_EQ(dayText(c.day.day()), local("6.5"));
        EXPECT_EQ(dayText(before.day()), local("3.0"));

        // The day's and the month's exports, as text and as a workbook.
        EXPECT_EQ(rowsOf(exports()->ExportSQL(1)), 4);
        EXPECT_EQ(rowsOf(exports()->ExportSQL(3)), 6);
        const QString shownDay = vb::CStr(QVariant(vb::wallDate(c.day)));
        const QString text = env.path(QString("day-%1.txt").arg(c.day.toString("yyyyMMdd")));
        auto txt = com::CreateObject<IQuorvaleXPortFmtSupplier>(QStringLiteral("wbnExportTXT.CServer"))
                       ->GetExportFormatObject(session, 1);
        txt->Export(exports()->ExportSQL(1), text, QString());
        EXPECT_EQ(QString::fromUtf8(qvtest::readFile(text)).count("\r\n" + shownDay + "\t"), 4);
        const QString book = env.path(QString("day-%1.xlsx").arg(c.day.toString("yyyyMMdd")));
        auto xls = com::CreateObject<IQuorvaleXPortFmtSupplier>(QStringLiteral("wbnExportXLS.CServer"))
                       ->GetExportFormatObject(session, 1);
        xls.as<IQuorvaleXportFmtOptions>()
            ->WizPageOptions(db)
            ->FormHandle()
            ->findChild<ui::ComboBox*>("cboFormats")
            ->setListIndex(0);
        xls->Export(exports()->ExportSQL(3), book, "qvExport");
        const auto sheet = xlsx::readXlsxSheet(book, "qvExport");
        const QString stored = c.day.toString("yyyy-MM-dd 00:00:00");
        int onTheDay = 0;
        for (const QStringList& row : sheet)
            onTheDay += row.value(0) == stored;
        EXPECT_EQ(onTheDay, 4) << sheet.value(1).join('|').toStdString();

        page = nullptr;
        delete host;
        host = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
