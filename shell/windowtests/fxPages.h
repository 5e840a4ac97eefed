// Fixture pages: a window with buttons that raise the page events, every call logged.
#pragma once

#include "../tests/FixtureLog.h"

#include "QuorvaleExports.h"
#include "QuorvalePages.h"
#include "QuorvaleSession.h"
#include "com/Component.h"
#include "com/Events.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace fx {

// The host calls in through the two interfaces; the buttons call out through events_, the
// recipient that HookEvents stored. Before HookEvents and after ClosePage a click raises nothing.
// QPointer turns window_ null when Qt deletes the window, for instance along with a parent, so it
// never dangles.
class Page : public com::ComObject<IQuorvalePage, IQuorvaleExports> {
public:
    Page(QString name, bool modal, QStringList exports) : name_(std::move(name)), modal_(modal), exports_(exports)
    {
        window_ = new QWidget;
        window_->setObjectName(name_);
        auto* layout = new QVBoxLayout(window_);
        // Each caption is paired with a pointer to the event member, so one handler serves all the
        // buttons; the caption doubles as the object name to find a button by.
        const std::pair<const char*, void (IQuorvalePageEvents::*)()> buttons[] = {
            {"Close", &IQuorvalePageEvents::ClosePage},
            {"Refresh others", &IQuorvalePageEvents::RefreshPages},
            {"Exports changed", &IQuorvalePageEvents::RefreshExportsMenu}};
        for (const auto& [caption, event] : buttons) {
            auto* b = new QPushButton(QString::fromLatin1(caption), window_);
            b->setObjectName(QString::fromLatin1(caption));
            layout->addWidget(b);
            // With window_ as context the connection ends with the window. The event is copied
            // into the handler because the loop variable is gone when a click comes.
            QObject::connect(b, &QPushButton::clicked, window_, [this, event = event] {
                // The recipient may let go of the page while handling the event; this reference
                // keeps the members valid until the handler returns.
                com::SelfRef keep(static_cast<IQuorvalePage*>(this));
                // The list changes before the event goes out, so a recipient that asks ExportMenu
                // from inside RefreshExportsMenu already gets the single entry "Changed".
                if (caption_changes_exports_ && event == &IQuorvalePageEvents::RefreshExportsMenu)
                    exports_ = {QStringLiteral("Changed")};
                if (events_)
                    (events_.get()->*event)();
            });
        }
        log(QStringLiteral("%1 created").arg(name_));
    }
    ~Page() override
    {
        // The page may go inside its own button's click: the window goes once that has returned.
        if (window_)
            window_->deleteLater();
        log(QStringLiteral("%1 released").arg(name_));
    }

    void Refresh() override { log(QStringLiteral("%1 Refresh").arg(name_)); }
    bool IsModal() override { return modal_; }
    QString Caption() override { return name_; }
    QWidget* PageHandle() override { return window_; }
    void ClosePage() override
    {
        log(QStringLiteral("%1 ClosePage").arg(name_));
        // Let go here, not in the destructor: if the recipient also holds the page, the two
        // references would keep each other alive.
        events_ = nullptr;
        if (window_)
            window_->deleteLater();
    }
    void SetupPage() override { log(QStringLiteral("%1 SetupPage").arg(name_)); }
    void SetupPageWithEvents(const com::ComPtr<com::IUnknown>&) override {}
    void HookEvents(const com::ComPtr<IQuorvalePageEvents>& oEventsRecipient, const QString& ConsumerName) override
    {
        events_ = oEventsRecipient;
        log(QStringLiteral("%1 HookEvents [%2]").arg(name_, ConsumerName));
    }
    QStringList ExportMenu() override { return exports_; }
    QString ExportSQL(int32_t inExportMenuIDX) override
    {
        // Index 2 on the page named "recorder" gives "SELECT 2 FROM recorder".
        return QStringLiteral("SELECT %1 FROM %2").arg(inExportMenuIDX).arg(name_);
    }
    bool caption_changes_exports_ = true;

private:
    QString name_;
    bool modal_;
    QStringList exports_;
    QPointer<QWidget> window_;
    com::ComPtr<IQuorvalePageEvents> events_;
};

// A page component's CServer offering one page.
class PageServer : public com::ComObject<IQuorvalePageRefSupplier> {
public:
    PageServer(QString item, QString name, bool modal, QStringList exports)
        : item_(std::move(item)), name_(std::move(name)), modal_(modal), exports_(std::move(exports))
    {
    }
    QStringList QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>&) override { return {item_}; }
    com::ComPtr<IQuorvalePage> GetQuorvalePageObject(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t nID) override
    {
        // Logged before the failure check, so a request that fails leaves its line too.
        log(QStringLiteral("%1 page %2 asked").arg(name_).arg(nID));
        // The mode is compared with this server's own name: "search" makes the search page fail
        // while "recorder" still opens.
        if (mode("QV_FX_PAGE_FAIL") == name_)
            throw com::ComError(com::SYSTEM_ERROR, name_, QStringLiteral("The page could not be made."));
        return com::ComPtr<IQuorvalePage>(new Page(name_, modal_, exports_));
    }

private:
    QString item_, name_;
    bool modal_;
    QStringList exports_;
};

} // namespace fx
