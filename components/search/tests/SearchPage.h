// The search page on real offscreen widgets over a real data file of the system's schema: the
// page opened through its supplier in a host window, and the criteria driven by clicks and keys.
#pragma once

#include "MessageBoxes.h"
#include "PageFixture.h"

#include "QuorvaleExports.h"
#include "QuorvalePages.h"
#include "QuorvaleTextSupplier.h"
#include "wbnDatabase.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/DatePicker.h"
#include "ui/FlexGrid.h"
#include "ui/WindowHandles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace qvsearchtest {

using ui::FlexGrid;

// The main window's side of a page: closes the page when asked, counts the refreshes.
class PageHost : public com::ComObject<IQuorvalePageEvents> {
public:
    com::ComPtr<IQuorvalePage> page;
    int closes = 0;
    int refreshes = 0;
    void TopPageResized() override {}
    void RefreshExportsMenu() override {}
    void ClosePage() override
    {
        ++closes;
        if (auto p = page) {
            // Cleared before the call, so a second close request arriving during it finds no page.
            // The local reference keeps the page alive until its ClosePage returns.
            page = nullptr;
            p->ClosePage();
        }
    }
    void RefreshPages() override { ++refreshes; }
};

// A translation that writes labels in capitals and puts brackets into a caption.
class TranslatedSession : public qvtest::TestSession {
public:
    QString TranslateLabel(const QString& inDefaultText) override
    {
        if (inDefaultText == "Search")
            return "SESSION SEARCH";
        // The bracket and semicolon would end a bracketed column name early if they reached the
        // export SQL as they are.
        if (inDefaultText == "Details")
            return "Notes] FROM X; [";
        return inDefaultText;
    }
};

// Each value is the index of its optCompare_ radio button; mode() builds the widget name from it.
enum Mode { CONTAIN = 0, START_WITH = 1, END_WITH = 2, MATCH = 3 };
// Bit i stands for check box chkInclude_i, so the values combine: PROJECTS | DETAILS is 5, boxes 0
// and 2.
enum Field { PROJECTS = 1, ACTIVITIES = 2, DETAILS = 4, ALL_FIELDS = 7 };

class Search : public qvtest::PageFixture {
protected:
    Search() : PageFixture(qvtest::schemaScript() + qvtest::seedScript()) {}
    void TearDown() override
    {
        if (page)
            page->ClosePage();
        // Page and host hold references to each other, the page through its hooked events, so one
        // side must let go for either to be freed.
        if (pageHost)
            pageHost->page = nullptr;
        PageFixture::TearDown();
    }

    // jetDay is written month/day/year. details goes between single quotes as given, so the caller
    // must double any quote in it; project is raw SQL, a number or Null. The result is the highest
    // SESSIONID, which is the new row's as long as numbers ascend.
    int32_t addSession(const QString& jetDay, const QString& details, const QString& project = "Null")
    {
        // The three-argument arg() replaces all markers in one pass, so a "%3" inside the details
        // text stays text.
        db->ExecuteSQL(QString("INSERT INTO SESSION (DAYDATE, WEEKNO, WEEKDAY, STARTTIME, ENDTIME, BREAK, HOURS, "
                               "DETAILS, PROJECTID) VALUES (#%1#, '200301', 'MON', '08:00', '09:00', '00:00', 1, "
                               "'%2', %3)")
                           .arg(jetDay, details, project));
        return cell("SELECT MAX(SESSIONID) FROM SESSION").toInt();
    }

    void open()
    {
        ASSERT_NO_FATAL_FAILURE(showPage(QStringLiteral("qvSearch.CServer")));
        pageHost = com::make<PageHost>();
        pageHost->page = page;
        // Hooked before the setup, so the host already receives whatever the page raises from then
        // on.
        page->HookEvents(pageHost, QString());
        page->SetupPage();
        list = window->findChild<QWidget*>("picPanel_2")->findChild<FlexGrid*>();
        // The session panel's window, docked in the detail panel.
        panel = window->findChild<QWidget*>("picPanel_3")->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(list && panel);
    }

    template <class W> W* find(const QString& name) const
    {
        // A missing widget is recorded as a failure but does not stop the test here; the caller
        // gets null.
        W* w = window->findChild<W*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    // Aims near the left edge at mid height, where a radio button or check box has its indicator;
    // the middle of a wide one can lie beyond its text and miss.
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    void type(const QString& text)
    {
        auto* e = find<QLineEdit>("txtSearch");
        e->clear();
        QTest::keyClicks(e, text);
    }
    void mode(Mode m) { click(find<QRadioButton>(QString("optCompare_%1").arg(int(m)))); }
    void fields(int mask)
    {
        for (int i = 0; i < 3; ++i) {
            auto* c = find<QCheckBox>(QString("chkInclude_%1").arg(i));
            // A click toggles, so only boxes that differ from the mask are clicked. With all three
            // checked and mask 5, only box 1 is clicked.
            if (c->isChecked() != bool(mask & (1 << i)))
                click(c);
        }
    }
    void allDates() { click(find<QRadioButton>("optDates_0")); }
    void range(const QDate& from, const QDate& to)
    {
        // Switches to the custom range, then passes both dates on unordered, so a test can give a
        // range backwards.
        click(find<QRadioButton>("optDates_1"));
        find<ui::DatePicker>("dtRange_0")->setValue(from);
        find<ui::DatePicker>("dtRange_1")->setValue(to);
    }
    ui::CommandButtonX* searchButton() { return find<ui::CommandButtonX>("cmdSearch"); }
    void search(const QString& text, Mode m = CONTAIN, int mask = ALL_FIELDS)
    {
        type(text);
        mode(m);
        fields(mask);
        // Text of blanks alone leaves the button disabled, so such a search fails here instead of
        // clicking in vain.
        ASSERT_TRUE(searchButton()->isEnabled());
        QTest::mouseClick(searchButton(), Qt::LeftButton);
    }
    // The session numbers listed, in list order (two grid rows per record).
    QList<int> ids() const
    {
        QList<int> out;
        // Row 0 is the heading, so an empty list has one row and yields nothing. Two records make
        // five rows, read at rows 1 and 3; column 7 of a record's first row holds the session
        // number.
        for (int r = 1; r + 1 < list->rows(); r += 2)
            out << list->textMatrix(r, 7).toInt();
        return out;
    }
    static QList<int> sorted(QList<int> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
    QString found() { return find<QLabel>("lblFound")->text(); }
    QString total() { return find<QLabel>("lblTotalHrs")->text(); }
    void clickRecord(int k)
    {
        // k counts records from 0 in list order: record 2 starts at row 5.
        const int r = 1 + 2 * k;
        QTest::mouseClick(list->viewportOf(r), Qt::LeftButton, {}, list->cellRect(r, 5).center());
    }
    QPushButton* panelButton(const char* name) const { return panel->findChild<QPushButton*>(name); }
    // True only when both the criteria and the results panel are enabled; the page disables them
    // while a found session is being edited.
    bool usable() { return find<QWidget>("picPanel_0")->isEnabled() && find<QWidget>("picPanel_2")->isEnabled(); }

    com::ComPtr<PageHost> pageHost;
};

} // namespace qvsearchtest
