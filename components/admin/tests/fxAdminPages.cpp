// Fixture component: administration pages the tests steer through the application's
// properties ("fxN.dirty", "fxN.save", "fxN.restart", "fxN.failSetup" for page N) and that log
// every call the host makes into the property "fxLog" ("N:IsDirty", ...).
#include "QuorvaleAdmin.h"
#include "QuorvaleExports.h"
#include "QuorvaleSession.h"

#include "com/ComError.h"
#include "com/Component.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace fxAdminPages {

inline constexpr com::Guid CLSID_CServer{"{3C1E7A52-9B0D-4E6F-A2C8-5D7B1F0E9A31}"};

// Reads a dynamic property of the application, so steer(2, "dirty", ...) looks up "fx2.dirty". The
// lookup happens on each call, which lets a test change an answer between two host calls. A
// property that was never set comes back as an invalid QVariant, and then the caller's default is
// used.
QVariant steer(int page, const char* what, const QVariant& otherwise)
{
    const QVariant v = qApp->property(QStringLiteral("fx%1.%2").arg(page).arg(QLatin1String(what)).toLatin1());
    return v.isValid() ? v : otherwise;
}

void log(int page, const char* call)
{
    // The property hands out a copy of the list, so the entry is appended to the copy and the
    // whole list is written back. An unset property converts to an empty list, so the first entry
    // needs no preparation.
    QStringList l = qApp->property("fxLog").toStringList();
    l << QStringLiteral("%1:%2").arg(page).arg(QLatin1String(call));
    qApp->setProperty("fxLog", l);
}

// A page whose button "cmdChange" writes a row and a user setting into the host's transactions.
class Page : public com::ComObject<IQuorvaleAdminPage, IQuorvaleExports> {
public:
    Page(int number, com::ComPtr<IQuorvaleGlobalSession> session) : number_(number), session_(std::move(session)) {}
    ~Page() override
    {
        log(number_, "end");
        // The QPointer is null if the window was never built or was already destroyed along with a
        // parent, and deleting null does nothing.
        delete window_.data();
    }

    bool CanClose() override
    {
        log(number_, "CanClose");
        return false;
    }
    bool IsDirty() override
    {
        log(number_, "IsDirty");
        // Without a "dirty" property the answer is changed_, which becomes true in change() and is
        // not reset by SaveSettings().
        return steer(number_, "dirty", changed_).toBool();
    }
    QWidget* hWnd() override
    {
        // The window is built on first request and reused after that. If something else destroys
        // it, the QPointer turns null and the next call builds a new one.
        if (!window_) {
            window_ = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
            window_->setObjectName(QStringLiteral("fxPage%1").arg(number_));
            auto* button = new QPushButton(QStringLiteral("Change"), window_);
            button->setObjectName(QStringLiteral("cmdChange"));
            // The window is the context object, so the connection ends with it. Since the
            // destructor deletes the window, the captured this cannot be used after the page is
            // gone.
            QObject::connect(button, &QPushButton::clicked, window_, [this] { change(); });
        }
        return window_;
    }
    QString PageCaption() override { return number_ == 2 ? QStringLiteral("Exports Caption") : QString(); }
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient) override
    {
        log(number_, "HookEvents");
        recipient_ = oEventsRecipient;
    }
    void SetupPage() override
    {
        // Logged before the possible throw, so a failed setup still shows up in "fxLog".
        log(number_, "SetupPage");
        if (steer(number_, "failSetup", false).toBool())
            throw com::ComError(1234, QStringLiteral("fxAdminPages.Page"), QStringLiteral("no page today"));
    }
    void SetFocus() override { log(number_, "SetFocus"); }
    bool SaveSettings() override
    {
        log(number_, "SaveSettings");
        return steer(number_, "save", true).toBool();
    }
    QStringList ExportMenu() override { return {QStringLiteral("Fixture %1 list").arg(number_)}; }
    QString ExportSQL(int32_t inExportMenuIDX) override
    {
        return QStringLiteral("SELECT %1 AS PageNo, %2 AS Entry").arg(number_).arg(inExportMenuIDX);
    }

private:
    void change()
    {
        // This runs from a button's click signal, and an exception must not travel through Qt's
        // event handling. A failure therefore ends as a "changeFailed" log entry.
        try {
            session_->sysDB()->ExecuteSQL(QStringLiteral("INSERT INTO FXNOTES (NOTE) VALUES ('page %1')").arg(number_));
            session_->Settings()->SaveUserSetting(session_, 7000 + number_, QStringLiteral("changed"));
            // Set before the recipient is told, so a host that calls IsDirty() from within the
            // notification already gets true. If ExecuteSQL or SaveUserSetting throws, it keeps
            // its earlier value.
            changed_ = true;
            recipient_->PageHasBeenChanged(steer(number_, "restart", false).toBool());
        } catch (...) {
            log(number_, "changeFailed");
        }
    }

    int number_;
    com::ComPtr<IQuorvaleGlobalSession> session_;
    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
    QPointer<QWidget> window_;
    bool changed_ = false;
};

class CServer : public com::ComObject<IQuorvaleAdminPageSupplier> {
public:
    QStringList QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>&) override
    {
        // Page 9 is listed and never made; "alpha fixtures" is another section than "Alpha Fixtures".
        return {QStringLiteral("Alpha Fixtures;Changer;fxAdminPages;1"),
                QStringLiteral("Alpha Fixtures;Exports;fxAdminPages;2"),
                QStringLiteral("Alpha Fixtures;Vanishing;fxAdminPages;9"),
                QStringLiteral("alpha fixtures;Lower;fxAdminPages;3")};
    }
    com::ComPtr<IQuorvaleAdminPage> GetQuorvaleAdminPageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                               int32_t nID) override
    {
        // IDs 1 to 3 produce a page that keeps the session passed here; another ID, such as the
        // listed 9, gives an empty pointer instead of an exception.
        if (nID >= 1 && nID <= 3)
            return com::make<Page, IQuorvaleAdminPage>(nID, obj);
        return {};
    }
};

} // namespace fxAdminPages

QV_CLASS_TABLE(QV_CLASS("fxAdminPages.CServer", fxAdminPages::CLSID_CServer, fxAdminPages::CServer))
