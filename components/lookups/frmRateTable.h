// frmRateTable: the modal window that creates or edits one rate table, one period of the chain.
#pragma once

#include "LookupDialog.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;

namespace ui {
class CommandButtonX;
class DatePicker;
class TextArea;
} // namespace ui

namespace qvSessionLookups {

// Rate tables form a chain ordered by start date: each ends the day before the next begins and
// only the latest is open. Validation settles the dates; Save writes the preceding table's new
// expiry, the table and its rates together or not at all.
class frmRateTable : public LookupDialog {
public:
    frmRateTable();
    ~frmRateTable() override;

    int32_t RateTableID() const { return rateTableID_; }

    // Both show the window modally and return when Save or Cancel hides it.
    void NewItem(const QVariant& vCopyRTID = QVariant());
    void EditItem(int32_t inItemID);

protected:
    void cmdSave_Click() override;

private:
    // The table before a date in the chain.
    struct Neighbour {
        int32_t id = 0;
        QDate start;
        std::optional<QDate> expiry;
    };

    void Form_Load();
    void SetStaticRES();
    void setTableNumber(const QString& number);
    void lblTableNumber_Change();
    bool ValidateForm();
    bool ValidateNewRateTable();
    bool ValidateUpdatedRateTable();
    void SaveItem();
    QString DateToEnglishUSFormat(const QDate& d) const;

    bool clashes(const QDate& start);
    std::optional<Neighbour> preceding(const QDate& start, int32_t otherThan);
    std::optional<Neighbour> following(const QDate& start);
    // The latest session of a table on or after a day; none when there is none.
    std::optional<QDate> lastSessionFrom(int32_t rateTableID, const QDate& day);
    // The start of the first table after `start` other than this one; none when there is none.
    std::optional<QDate> nextStart(const QDate& start);
    // Sessions of the preceding table on or after `start` move it to the day after the last of
    // them, when the user agrees to go on with that day; a day that reaches the next table's
    // start would cut that table instead, and is refused as a clash (Declined).
    enum class Proposal { None, Accepted, Declined };
    Proposal proposeAfterSessions(int32_t precedingID, QDate& start);
    void showClash();

    int32_t rateTableID_ = -1;
    int32_t copySource_ = 0;
    QDate workStart_;
    std::optional<QDate> workExpiry_;
    // The table that ends the day before the working start; 0 when none does.
    int32_t precedingID_ = 0;

    QLabel* label0_;
    ui::DatePicker* dtStarts_;
    QLabel* lblTableNumber_;
    QLabel* label1_;
    QLabel* lblExpires_;
    QLabel* label2_;
    ui::TextArea* txtComments_;
    QCheckBox* chkCopy_;
};

} // namespace qvSessionLookups
