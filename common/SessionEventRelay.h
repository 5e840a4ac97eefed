// The session panel's five events for a page that embeds it: each goes to the page's
// oSession_ handler, reported under the page's module, and none reaches a page that has gone.
#pragma once

#include "ErrorReporting.h"
#include "com/Unknown.h"
#include "qvSessions.h"

#include <QPointer>
#include <QString>
#include <utility>

namespace qvcommon {

template <class Page, class... Events>
class SessionEventRelay : public com::ComObject<Events..., qvSessions::CServerEvents> {
public:
    void SessionCreated(int32_t& outSessionID, QDateTime& outDate) override
    {
        run("oSession_SessionCreated", [&] { page_->oSession_SessionCreated(outSessionID, outDate); });
    }
    void SessionUpdated(int32_t& outSessionID) override
    {
        run("oSession_SessionUpdated", [&] { page_->oSession_SessionUpdated(outSessionID); });
    }
    void SessionDeleted(int32_t& outSessionID) override
    {
        run("oSession_SessionDeleted", [&] { page_->oSession_SessionDeleted(outSessionID); });
    }
    void SessionEditStart(bool& bNewSession) override
    {
        run("oSession_SessionEditStart", [&] { page_->oSession_SessionEditStart(bNewSession); });
    }
    void SessionEditEnd() override
    {
        run("oSession_SessionEditEnd", [&] { page_->oSession_SessionEditEnd(); });
    }

protected:
    SessionEventRelay(Page* page, QString module) : page_(page), module_(std::move(module)) {}

    template <class F> void run(const char* procedure, F&& fn)
    {
        guarded(module_, QString::fromLatin1(procedure), [&] {
            if (page_)
                fn();
        });
    }

    QPointer<Page> page_;

private:
    QString module_;
};

} // namespace qvcommon
