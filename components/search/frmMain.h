// frmMain: the search criteria, the left-hand panel of the search page: the text, the fields it
// is looked for in, how it is compared, the date range, and the found count and hours total.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ui {
class CommandButtonX;
class DatePicker;
} // namespace ui

namespace qvSearch {

class frmMain : public QWidget {
public:
    // Loads the form hidden; the search page embeds and shows it.
    frmMain();
    ~frmMain() override;

    // The form's events: the LIKE operand of a Search click, and the End Search click.
    std::function<void(QString& sLikeClause)> StartSearching;
    std::function<void()> CloseSearchPage;

    void DisplayForm();
    // The LIKE operand, quoted, of the text as typed and the compare mode.
    QString BuildLikeClause();
    // " BETWEEN #m/d/yyyy# AND #m/d/yyyy# " of the custom range, empty for All Dates.
    QString DateRange();
    // n 1 projects, 2 activities, 4 details: whether that field is searched.
    bool Include(int16_t n);
    void Found(int32_t count);
    void TotalHours(float hours);
    void Terminate();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Form_Load();
    void txtSearch_Change();
    void optCompare_Click(int Index);
    void cmdSearch_Click();
    QString DateTimeToEnglishUSFormat(const QDateTime& d);

    std::array<QRadioButton*, 2> optDates_{};
    std::array<ui::DatePicker*, 2> dtRange_{};
    std::array<QCheckBox*, 3> chkInclude_{};
    std::array<QRadioButton*, 4> optCompare_{};
    std::array<QLabel*, 2> label1_{};
    std::array<QWidget*, 2> f1_{};
    QLineEdit* txtSearch_ = nullptr;
    ui::CommandButtonX* cmdSearch_ = nullptr;
    ui::CommandButtonX* cmdOk_ = nullptr;
    QLabel* lblFound_ = nullptr;
    QLabel* lblTotalHrs_ = nullptr;

    int16_t compareMode_ = 0;
    int boldOption_ = 0;
    bool busy_ = false;
};

} // namespace qvSearch
