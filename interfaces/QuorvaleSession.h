// The global session every component receives, and the error stack behind its fault reports.
#pragma once

#include "QuorvaleSettings.h"
#include "com/Unknown.h"
#include "wbnDatabase.h"

#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>

class QWidget;

// Raise types of RaiseException: how a frame leaves the procedure that reports it.
enum eQVRaiseType : int32_t {
    RAISE_INNER = 0,     // an inner procedure: the error travels on to the caller
    RAISE_OUTERMOST = 1, // an outermost procedure: the chain ends and is reported
};

// The display colours the session keeps as user settings of these numbers (sysColor).
enum eQVSysColor : int32_t {
    SYSCOLOR_HIGHLIGHT = 501,      // selected rows and days
    SYSCOLOR_BUTTON_FACE = 502,    // face of the command buttons
    SYSCOLOR_SEARCH_PANEL = 503,   // background of the search page's panel
    SYSCOLOR_SESSION_EDITOR = 504, // background of the session editor
    SYSCOLOR_HEADINGS = 505,       // line and frame shapes, headings
};

// Collects the frames of one failing call chain and keeps the report of the last closed chain.
struct IQuorvaleErrorHandler : com::IUnknown {
    static constexpr com::Guid IID{"{CC56C153-727B-4124-98FD-74A57E927AC5}"};
    virtual QString Component() = 0;
    virtual QString ComponentVersion() = 0;
    virtual QString Source() = 0;
    virtual int32_t LineNumber() = 0;
    virtual int32_t ErrNumber() = 0;
    virtual QString ErrDesc() = 0;
    virtual QString ErrDiag() = 0;
    virtual QString CallStack() = 0;
    virtual void setQuorvaleLinksPage(const QString& RHS) = 0;
    virtual void ResetErrorStacks() = 0;
    // vDiagnostics: a list of values, or Empty when absent.
    virtual void RaiseException(int32_t inRaiseType, const QString& inComponent, const QString& inComponentVersion,
                                const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                                const QString& inErrorDesc, int32_t inLineNum, const QVariant& vDiagnostics,
                                bool bVerbose) = 0;
};

// Database, settings, translation, fault reports, colours and run-wide values of one run.
struct IQuorvaleGlobalSession : com::IUnknown {
    static constexpr com::Guid IID{"{28EF7A5B-DE73-4F80-86A9-E5BED0E680EF}"};
    // The colour of an eQVSysColor setting; Empty for any other number.
    virtual QVariant sysColor(int32_t inSysColorType) = 0;
    virtual void setSysColor(int32_t inSysColorType, const QVariant& RHS) = 0;
    virtual QPixmap IconClickable() = 0;
    // RAISE_OUTERMOST ends the chain and offers the fault manager; never passes the error on.
    virtual void RaiseException(int32_t inRaiseType, const QString& inComponent, const QString& inComponentVersion,
                                const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                                const QString& inErrorDesc, int32_t inLineNum, QVariantList& vDiagnostics) = 0;
    virtual QString TranslateLabel(const QString& inDefaultText) = 0;
    virtual QString TranslateMessage(const QString& inID, const QString& inDefaultText, const QString& inComponent) = 0;
    virtual void setAlwaysOnTop(bool RHS) = 0;
    virtual bool AlwaysOnTop() = 0;
    virtual int32_t DurationFormat() = 0;
    virtual void setDurationFormat(int32_t RHS) = 0;
    virtual com::ComPtr<IQValeSettingsMgr> Settings() = 0;
    virtual void TerminateSession() = 0;
    virtual int32_t SystemSetting(int32_t inID) = 0;
    virtual void setCLineArgs(const QString& RHS) = 0;
    virtual QString CLineArgs() = 0;
    // The main window; components centre their windows over it.
    virtual void setMDI(QWidget* RHS) = 0;
    virtual QWidget* MDI() = 0;
    virtual com::ComPtr<IQuorvaleErrorHandler> Errors() = 0;
    virtual void setIsIDE(bool RHS) = 0;
    virtual bool IsIDE() = 0;
    virtual void setSysDB(const com::ComPtr<IwbnDatabase>& RHS) = 0;
    virtual com::ComPtr<IwbnDatabase> sysDB() = 0;
    virtual void setSysHelpFile(const QString& RHS) = 0;
    virtual QString sysHelpFile() = 0;
    virtual QString sysFirstDayOfWeek() = 0;
    virtual void setSysFirstDayOfWeek(const QString& RHS) = 0;
    virtual QString sysDurationFormat(float nHours) = 0;
};
