// fSessionEditor: the entry form of one session, laid by the session panel over its values.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace ui {
class ComboBox;
class CommandButtonX;
class FlexGrid;
class TextArea;
class TextBox;
} // namespace ui

namespace qvSessions {

class CSession;

class fSessionEditor : public QWidget {
public:
    fSessionEditor();
    ~fSessionEditor() override;

    // Keeps the record (the panel's own, by reference) and fills the fields from it.
    void Setup(CSession& session);
    // Checks the field that has the focus; when it passes, a new record from the fields,
    // marked for a split when the session runs past midnight. None when the check refused.
    std::unique_ptr<CSession> GetSessionDetails();

    // Ends the edit's handling: no event is raised and no field is checked any more.
    void Unload();

    // The editor's events: the day's and the next day's net hours after a time field was
    // left; Escape anywhere in the editor.
    std::function<void(float& outTotal, float& outSplit)> SessionTotalChanged;
    std::function<void()> Cancel;

    // The fields the panel focuses.
    ui::TextBox* txtTime(int index) const { return txtTime_[index]; }
    ui::TextBox* txtProjectActivity(int index) const { return txtProjectActivity_[index]; }
    ui::ComboBox* cboRate() const { return cboRate_; }
    ui::TextArea* txtMemo() const { return txtMemo_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    // Form
    void hookEvents();
    void hookTimeField(int i);
    void hookNameBox(int i);
    void Form_Load();
    void Form_QueryUnload();
    bool Form_KeyPress(int& keyAscii);
    bool formSees(int& keyAscii);
    static void typesNoBreak(int& keyAscii);
    bool IsValid_Controls();
    void SetStaticRES();
    void SetFieldValues();
    void GetRates();
    QString GetRateCaption(int32_t nRateID);
    void keepStoredRate(int32_t nRateID);
    void setBack(QWidget* w, const QColor& color);
    void giveFocus(QWidget* w);
    void takeFront();
    void cboRate_Click();
    void cboRate_KeyDown(int& keyCode, int shift);
    void cboRate_KeyPress(int& keyAscii);
    void txtMemo_Change();
    void txtMemo_KeyDown(int& keyCode, int shift);
    void txtMemo_KeyPress(int& keyAscii);

    // Time fields
    QString Format_HH(const QString& text);
    QString Format_MM(const QString& text);
    bool IsValid_Time(int index);
    bool IsValid_Break(int index);
    float GetSessionTotal();
    void ProcessSessionTotalEvent();
    void SetFocusNextControl(const QString& name, int index);
    bool crossesMidnight();
    bool pasteTime(int index, const QString& text);
    void txtTime_GotFocus(int index);
    void txtTime_KeyDown(int index, int& keyCode, int shift);
    void txtTime_KeyPress(int index, int& keyAscii);
    void typeDigit(int index, int& keyAscii);
    void txtTime_Change(int index);
    void txtTime_Validate(int index, bool& cancel);
    void txtTime_LostFocus(int index);

    // Project and activity
    void MemoriseProject(int32_t nID, const QString& sName);
    void MemoriseActivity(int32_t nID, const QString& sName);
    void memorise(int box, int32_t nID, const QString& sName);
    void IntelliSense(const QString& typed, int box);
    void HideIntellisense();
    bool IsIntellisenseVisible();
    bool IsValid_ProjectActivity();
    bool VerifyProject(const QString& sName);
    bool VerifyActivity(const QString& sName);
    bool verify(int box, const QString& sName);
    bool findStored(int box, const QString& sName);
    void txtProjectActivity_Change(int index);
    void txtProjectActivity_GotFocus(int index);
    void txtProjectActivity_KeyDown(int index, int& keyCode, int shift);
    void txtProjectActivity_KeyPress(int index, int& keyAscii);
    void txtProjectActivity_KeyUp(int index, int keyCode, int shift);
    void txtProjectActivity_LostFocus(int index);
    void txtProjectActivity_Validate(int index, bool& cancel);
    void vgIntelliSense_AfterSelChange(int oldRow, int newRow);
    void vgIntelliSense_KeyDown(int& keyCode, int shift);
    void vgIntelliSense_MouseDown();
    void cmdSelect_Click(int box);
    void cmdSelect_KeyPress(const QString& name, int& keyAscii);

    int timeIndex(const QObject* w) const;
    int boxIndex(const QObject* w) const;

    CSession* oEditSession_ = nullptr;
    QColor nFocusColor_;
    bool bShiftDown_ = false;
    bool bMemoShift_ = false;
    int32_t nProjectID_ = -1;
    int32_t nActivityID_ = -1;
    bool bSkipValidation_ = false;
    int nIntelliSenseField_ = 0;
    QString sTextBeforeKey_;
    bool bLastKeyDeleted_ = false;
    bool bKeyInProgress_ = false;
    QString intelliTag_;
    // The time field whose caret has just stepped over the colon by itself: a colon typed
    // next is the one already passed and leaves the caret in the minutes.
    int steppedField_ = -1;

    QLabel* lblCAP_[7];
    ui::TextBox* txtTime_[4];
    QLabel* lblTomorrow_;
    ui::TextBox* txtProjectActivity_[2];
    ui::CommandButtonX* cmdSelectProject_;
    ui::CommandButtonX* cmdSelectActivity_;
    QLabel* lblProjectID_;
    QLabel* lblActivityID_;
    ui::ComboBox* cboRate_;
    ui::TextArea* txtMemo_;
    QLabel* lblCharCount_;
    ui::FlexGrid* vgIntelliSense_;
};

} // namespace qvSessions
