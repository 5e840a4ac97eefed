// The global session: the run's database, settings, translation, fault reports and run-wide values.
#pragma once

#include "QuorvaleSession.h"
#include "QuorvaleTranslator.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace qvShell {

// Keeps one run's shared state behind the IQuorvaleGlobalSession interface. Plain values such as
// the help file, the command line, the database and the MDI widget are stored by inline setters
// and handed back unchanged, so a getter called before its setter yields the field's initial
// value. The settings, translator and error objects have reference fields of their own, next to
// flags and optionals that start out unset. Code that uses those fields has to allow for both
// states.
class CGlobalSettings : public com::ComObject<IQuorvaleGlobalSession> {
public:
    CGlobalSettings();
    ~CGlobalSettings() override;

    QVariant sysColor(int32_t inSysColorType) override;
    void setSysColor(int32_t inSysColorType, const QVariant& RHS) override;
    QPixmap IconClickable() override;
    void RaiseException(int32_t inRaiseType, const QString& inComponent, const QString& inComponentVersion,
                        const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                        const QString& inErrorDesc, int32_t inLineNum, QVariantList& vDiagnostics) override;
    QString TranslateLabel(const QString& inDefaultText) override;
    QString TranslateMessage(const QString& inID, const QString& inDefaultText, const QString& inComponent) override;
    // Only records the flag; no window is raised or restyled by the setter itself.
    void setAlwaysOnTop(bool RHS) override { alwaysOnTop_ = RHS; }
    bool AlwaysOnTop() override { return alwaysOnTop_; }
    int32_t DurationFormat() override;
    void setDurationFormat(int32_t RHS) override;
    com::ComPtr<IQValeSettingsMgr> Settings() override;
    void TerminateSession() override;
    // Answers with the ID it was given and consults no settings: SystemSetting(7) is 7.
    int32_t SystemSetting(int32_t inID) override { return inID; }
    void setCLineArgs(const QString& RHS) override { cLineArgs_ = RHS; }
    QString CLineArgs() override { return cLineArgs_; }
    void setMDI(QWidget* RHS) override { mdi_ = RHS; }
    QWidget* MDI() override { return mdi_; }
    com::ComPtr<IQuorvaleErrorHandler> Errors() override;
    void setIsIDE(bool RHS) override { isIDE_ = RHS; }
    bool IsIDE() override { return isIDE_; }
    void setSysDB(const com::ComPtr<IwbnDatabase>& RHS) override { db_ = RHS; }
    com::ComPtr<IwbnDatabase> sysDB() override { return db_; }
    void setSysHelpFile(const QString& RHS) override { helpFile_ = RHS; }
    QString sysHelpFile() override { return helpFile_; }
    QString sysFirstDayOfWeek() override { return firstDayOfWeek_; }
    void setSysFirstDayOfWeek(const QString& RHS) override;
    QString sysDurationFormat(float nHours) override;

    // The base address of the maker's web server, ending with "/" (the test server's in the
    // development environment); empty when none is configured.
    QString WEBROOT();

private:
    com::ComPtr<IQValeSettingsMgr> settingsManager();
    void StartTranslator();
    // User setting SETTING_DURATION_FORMAT as its stored text (empty when never written).
    QString durationSetting();
    void WriteFaultLog();
    bool LaunchFaultManager();

    QString helpFile_, firstDayOfWeek_, cLineArgs_;
    bool isIDE_ = false;
    // Guarded and not owned: once the widget is destroyed this reads as null, so callers of MDI()
    // must allow for null even after setMDI.
    QPointer<QWidget> mdi_;
    bool alwaysOnTop_ = false;
    bool translatorStarted_ = false;
    bool translating_ = false;
    // Empty until a value is assigned, which keeps "not known yet" apart from a known false.
    std::optional<bool> lowColour_;
    // Empty is a different state from an assigned null pixmap.
    std::optional<QPixmap> iconClickable_;
    com::ComPtr<IQuorvaleTranslator> translator_;
    com::ComPtr<IQValeSettingsMgr> settings_;
    com::ComPtr<IQuorvaleErrorHandler> errors_;
    com::ComPtr<IwbnDatabase> db_;
};

} // namespace qvShell
