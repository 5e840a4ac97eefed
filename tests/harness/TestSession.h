// A small real session, error stack and settings manager for tests: frames are recorded, texts translated only as a
// test names them.
#pragma once

#include "QuorvaleSession.h"
#include "QuorvaleSettings.h"
#include "wbnDatabase.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace qvtest {

// One reported frame, every value as the reporter passed it.
struct Frame {
    int32_t raiseType = 0;
    QString component;
    QString version;
    QString module;
    QString procedure;
    int32_t number = 0;
    QString description;
    int32_t line = 0;
    QStringList diagnostics;
    bool verbose = false;
};

// Records every frame in order and keeps the report of the last closed chain as the error stack does.
class TestErrorStack : public com::ComObject<IQuorvaleErrorHandler> {
public:
    // Every frame since creation (or clearFrames), whatever chain it belonged to.
    const QList<Frame>& frames() const { return frames_; }
    void clearFrames() { frames_.clear(); }
    // Procedures of the recorded frames, in order ("IwbnDatabase_ExecuteSQL", ...).
    QStringList procedures() const;
    int resets() const { return resets_; }

    QString Component() override { return component_; }
    QString ComponentVersion() override { return componentVersion_; }
    QString Source() override { return source_; }
    int32_t LineNumber() override { return lineNumber_; }
    int32_t ErrNumber() override { return errNumber_; }
    QString ErrDesc() override { return errDesc_; }
    QString ErrDiag() override { return errDiag_; }
    QString CallStack() override { return callStack_; }
    void setQuorvaleLinksPage(const QString& RHS) override { linksPage_ = RHS; }
    void ResetErrorStacks() override;
    void RaiseException(int32_t inRaiseType, const QString& inComponent, const QString& inComponentVersion,
                        const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                        const QString& inErrorDesc, int32_t inLineNum, const QVariant& vDiagnostics,
                        bool bVerbose) override;

private:
    QList<Frame> frames_;
    std::optional<QList<Frame>> chain_;
    int resets_ = 0;
    QString component_, componentVersion_, source_, errDesc_, errDiag_, callStack_, linksPage_;
    int32_t lineNumber_ = 0, errNumber_ = 0;
};

// User, system and data-file settings in memory, with the registry transaction over the first two.
class TestSettings : public com::ComObject<IQValeSettingsMgr> {
public:
    QMap<int32_t, QString> user, system, vale;
    // A user setting whose saving fails, as a store that cannot be written.
    std::optional<int32_t> failingUserSave;

    void REGBeginTrans() override;
    void REGCommitTrans() override;
    void REGRollback() override;
    void SaveUserSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                         const QVariant& vVal) override;
    QVariant GetUserSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                            const QVariant& vDefaultVal = QVariant()) override;
    void SaveSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                           const QVariant& vVal) override;
    QVariant GetSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting) override;
    void SaveValeSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                         const QVariant& vVal) override;
    QVariant GetValeSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting) override;

private:
    // The values before the open registry transaction.
    std::optional<std::pair<QMap<int32_t, QString>, QMap<int32_t, QString>>> saved_;
};

// The session as components see it; raise type 1 asks nothing and writes no fault log.
class TestSession : public com::ComObject<IQuorvaleGlobalSession> {
public:
    TestSession();
    ~TestSession() override;

    TestErrorStack& errors() { return *errors_; }
    TestSettings& settings() { return *settings_; }
    const QList<Frame>& frames() const { return errors_->frames(); }
    int terminations() const { return terminations_; }

    QVariant sysColor(int32_t inSysColorType) override;
    void setSysColor(int32_t inSysColorType, const QVariant& RHS) override;
    QPixmap IconClickable() override;
    void RaiseException(int32_t inRaiseType, const QString& inComponent, const QString& inComponentVersion,
                        const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                        const QString& inErrorDesc, int32_t inLineNum, QVariantList& vDiagnostics) override;
    // A text of `translations` stands for its English default; any other stays as it is.
    QString TranslateLabel(const QString& inDefaultText) override
    {
        return translations.value(inDefaultText, inDefaultText);
    }
    QString TranslateMessage(const QString&, const QString& inDefaultText, const QString&) override
    {
        return translations.value(inDefaultText, inDefaultText);
    }
    QHash<QString, QString> translations;
    void setAlwaysOnTop(bool RHS) override { alwaysOnTop_ = RHS; }
    bool AlwaysOnTop() override { return alwaysOnTop_; }
    int32_t DurationFormat() override;
    void setDurationFormat(int32_t RHS) override;
    // The in-memory settings, or the manager given to useSettings (a real one over the registry store).
    com::ComPtr<IQValeSettingsMgr> Settings() override
    {
        return manager_ ? manager_ : com::ComPtr<IQValeSettingsMgr>(settings_);
    }
    void useSettings(const com::ComPtr<IQValeSettingsMgr>& manager) { manager_ = manager; }
    // Drops the database only: tests keep reading the recorded frames and settings afterwards.
    void TerminateSession() override;
    int32_t SystemSetting(int32_t inID) override { return inID; }
    void setCLineArgs(const QString& RHS) override { cLineArgs_ = RHS; }
    QString CLineArgs() override { return cLineArgs_; }
    void setMDI(QWidget* RHS) override { mdi_ = RHS; }
    QWidget* MDI() override { return mdi_; }
    com::ComPtr<IQuorvaleErrorHandler> Errors() override { return errors_; }
    void setIsIDE(bool RHS) override { isIDE_ = RHS; }
    bool IsIDE() override { return isIDE_; }
    void setSysDB(const com::ComPtr<IwbnDatabase>& RHS) override { db_ = RHS; }
    com::ComPtr<IwbnDatabase> sysDB() override { return db_; }
    void setSysHelpFile(const QString& RHS) override { helpFile_ = RHS; }
    QString sysHelpFile() override { return helpFile_; }
    QString sysFirstDayOfWeek() override { return firstDayOfWeek_; }
    void setSysFirstDayOfWeek(const QString& RHS) override;
    QString sysDurationFormat(float nHours) override;

private:
    com::ComPtr<TestErrorStack> errors_;
    com::ComPtr<TestSettings> settings_;
    com::ComPtr<IQValeSettingsMgr> manager_;
    com::ComPtr<IwbnDatabase> db_;
    QPointer<QWidget> mdi_;
    std::optional<QPixmap> icon_;
    QString cLineArgs_, helpFile_, firstDayOfWeek_;
    bool alwaysOnTop_ = false, isIDE_ = false;
    int terminations_ = 0;
};

} // namespace qvtest
