// The main window qvShellMDI: the page host, its menus and commands, geometry and shutdown.
#pragma once

#include "QuorvalePages.h"
#include "com/Events.h"
#include "com/Unknown.h"

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QRect>
#include <QString>
#include <cstdint>

class QAction;
class QFrame;
class QMenu;

namespace qvExporting {
struct ICServer;
}
namespace qvWizSelectVale {
struct ICServer;
}
namespace ui {
class SubClass;
class TipOfTheDay;
} // namespace ui

namespace qvShell {

class cMDIEvents;

class qvShellMDI : public QMainWindow {
public:
    // Form_Load: the window is built with its design captions; Startup prepares it.
    explicit qvShellMDI(QWidget* parent = nullptr);
    ~qvShellMDI() override;

    void Startup();
    void SetTitlebarCaption();
    void CreateDefaultPage();
    void LoadQuorvalePageObject(const QString& reference);
    void LoadQuorvalePage(const com::ComPtr<IQuorvalePage>& page);
    void PushPage(const com::ComPtr<IQuorvalePage>& page);
    void PopPage();
    void SetMenuState();
    com::ComPtr<IQuorvalePage> TopPage();
    com::ComPtr<IQuorvalePage> qvPage(int32_t index);
    int32_t PageCount() const { return static_cast<int32_t>(pages_.size()); }

    void EnumerateExportMenu(const com::ComPtr<IQuorvalePage>& page);
    void ShowTipOfTheDay();

    // The page events, as the pages raise them.
    void IQuorvalePageEvents_TopPageResized() {}
    void IQuorvalePageEvents_RefreshExportsMenu();
    void IQuorvalePageEvents_ClosePage();
    void IQuorvalePageEvents_RefreshPages();

    // The wizards' events.
    void oWiz_WizardCancelled();
    void oWiz_WizardFinished();
    void oWizExport_WizardCancelled();
    void oWizExport_WizardFinished();

    // The address an online link opens ("MAIL", "FBACK", "FORUM" or empty for the website).
    QString OnlineAddress(const QString& code);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void SetEdgeStyle(QWidget* window);
    void EnumerateModules();
    void SetFormCaptions();
    void SetFormDimensions();
    void LoadFormSettings(const QString& appName, int32_t widthPixels);
    void SaveFormSettings(const QString& appName);
    void DisableMaximize();
    // Places the outer rectangle, again once the window system has added its frame.
    void setOuterRect(const QRect& outer);
    void keepOuterRect();
    void settleOuterRect();
    void oSubClass_NewMessage(QWidget* hWnd, uint32_t uMsg, void* lParam, bool& Cancel);
    bool Form_QueryUnload();
    void Form_Resize();
    void Form_KeyDown(int keyCode);

    void mnuModule_Click(int index);
    void mnuExport_Click(int index);
    void mnuChangeVale_Click();
    void mnuError_Click();
    void mnuHelpContents_Click();
    void mnuAbout_Click();
    void GoOnline(const QString& code);
    void ShowExportWizard(int index, const QString& caption);
    // True (after message 107) while the open database holds an edit's transaction.
    bool refusedForTransaction();
    bool editOpen();
    void releaseWizard();
    void releaseExportWizard();
    void closeAllPages();

    QFrame* picContainer_ = nullptr;
    QList<com::ComPtr<IQuorvalePage>> pages_;
    QMap<QString, QString> contents_;
    bool busy_ = false;
    bool unloaded_ = false;

    QMenu *mnuFile_ = nullptr, *mnuModules_ = nullptr, *mnuPublish_ = nullptr, *mnuExportMain_ = nullptr,
          *mnuIDE_ = nullptr, *mnuHelp_ = nullptr, *mnuOnline_ = nullptr;
    QAction *mnuChangeVale_ = nullptr, *mnuClose_ = nullptr, *mnuError_ = nullptr, *mnuHelpContents_ = nullptr,
            *mnuHelpSeparator_ = nullptr, *mnuTipOfTheDay_ = nullptr, *mnuMailList_ = nullptr,
            *mnuUpdateCheck_ = nullptr, *mnuFeedback_ = nullptr, *mnuForums_ = nullptr, *mnuHomePage_ = nullptr,
            *mnuAbout_ = nullptr;
    QList<QAction*> mnuModule_, mnuExport_;

    ui::TipOfTheDay* TipOfTheDay1_ = nullptr;
    ui::SubClass* oSubClass_ = nullptr;
    com::ComPtr<cMDIEvents> events_;
    com::ComPtr<qvWizSelectVale::ICServer> oWiz_;
    com::EventConnection oWizEvents_;
    com::ComPtr<qvExporting::ICServer> oWizExport_;
    com::EventConnection oWizExportEvents_;

    int32_t minTrackWidth_ = 0, maxTrackWidth_ = 0, minTrackHeight_ = 0, maxTrackHeight_ = 0;
    // The outer rectangle last placed and the frame it was placed with.
    QRect placedOuter_;
    QSize placedFrame_;
    // The inside size last asked for, and one asked for before the frame was known: the window
    // manager may still answer that one after the later request while it frames a shown window.
    QSize requestedInner_;
    QSize staleInner_;
    int staleAnswers_ = 0;
    // The place as it was when the window closed, saved last.
    QRect closedPlace_;
};

// The copy of the data file each closed main window leaves for the end of the program: made by
// MakeExitBackup once the windows have gone, so that closing does not wait for it.
void ScheduleExitBackup(const QString& dataFolder);
// The copies ScheduleExitBackup asked for, each replacing the folder's backup only when it is
// whole; a copy that could not be made is reported and the earlier backup kept.
void MakeExitBackup();

} // namespace qvShell
