// fSessionView: the session panel a host page embeds: one session of a day, its commands,
// and the editor over its values while the session is edited inside one transaction.
#pragma once

#include "NestedTransaction.h"
#include "fSessionEditor.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace ui {
class CommandButtonX;
}

namespace qvSessions {

class CSession;
class fMoveSession;

// The panel's five events, heard by its owner.
struct fSessionViewEvents {
    virtual void SessionCreated(int32_t& outSessionID, QDateTime& outDate) = 0;
    virtual void SessionUpdated(int32_t& outSessionID) = 0;
    virtual void SessionDeleted(int32_t& outSessionID) = 0;
    virtual void SessionEditStart(bool& bNewSession) = 0;
    virtual void SessionEditEnd() = 0;

protected:
    ~fSessionViewEvents() = default;
};

class fSessionView : public QWidget {
public:
    fSessionView();
    ~fSessionView() override;

    void setOwner(fSessionViewEvents* owner) { owner_ = owner; }

    // inSessionID below 0 is the empty new row of the day.
    void RefreshSessionDetails(int32_t inSessionID, const QDateTime& inDate, int16_t inSessionNo,
                               const QString& sLastEndTime);
    void SetEditOptions(int32_t options);
    void ClearExistingValues();
    void StartSessionEdit(bool bNewSession, int16_t field);
    // Delete with its question, only while Delete is enabled.
    void DeleteCurrentSession();
    // Unloads the panel: an edit still open is rolled back.
    void Terminate();

    // The record shown (none before the first refresh) and the editor while an edit is open.
    CSession* viewSession() const { return oViewSession_.get(); }
    fSessionEditor* editor() const { return oEditor_; }
    ui::CommandButtonX* cmd(int index) const { return cmd_[index]; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetStaticRES();
    void SetupButton(ui::CommandButtonX* button, int32_t label);
    void RefreshSessionView(int32_t inSessionID);
    void cmd_Click(int index);
    bool SaveSession(std::unique_ptr<CSession> details);
    bool store(CSession& details, CSession* nextDay);
    void afterBox();
    void backToEditor();
    void cancelEdit();
    void closeEdit();
    void LoadSessionEditor();
    void unloadEditor();
    void DeleteDailyLogEntry();
    void transfer();
    void oMover_Transfer(QDateTime& dDate, bool move);
    std::unique_ptr<CSession> DuplicateGlobalSession();
    void oEditor_SessionTotalChanged(float outTotal, float outSplit);
    void setTotalHours(const QString& text);
    void focusField(int16_t field);

    fSessionViewEvents* owner_ = nullptr;
    std::unique_ptr<CSession> oViewSession_;
    QPointer<fSessionEditor> oEditor_;
    // Editors closed but not yet deleted, kept out of the panel's own windows.
    std::unique_ptr<QWidget> closedEditors_;
    fMoveSession* oMover_ = nullptr;
    bool bBusy_ = false;
    bool opening_ = false;
    bool optionsGiven_ = false;
    // The edit's transaction, from its start to Save or Cancel.
    std::optional<qvcommon::NestedTransaction> editTrans_;
    QString totalTag_;

    QLabel* lblSessionNo_;
    QLabel* lblDate_;
    QLabel* lblDuration_;
    QLabel* lblTotalHours_;
    QWidget* pic_;
    QLabel* lblCAP_[7];
    QLabel* lblValue_[6];
    QPlainTextEdit* txtMemoRO_;
    QFrame* frame1_;
    QWidget* picEditOptions_[2];
    ui::CommandButtonX* cmd_[6];
};

} // namespace qvSessions
