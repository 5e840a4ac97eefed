// Outgoing event interfaces: a source advises sinks and raises events to each of them.
#pragma once

#include "com/ComError.h"
#include "com/Unknown.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace com {

// Offered by every class with events. A source does not own its sinks: a host Unadvises
// before it releases the source.
struct IEventSource : IUnknown {
    static constexpr Guid IID{"{B196B284-BAB4-101A-B69C-00AA00341D07}"};
    // Connects a sink that offers the source's event interface; returns its cookie.
    // A sink without that interface fails with "Object doesn't support this property or method".
    virtual int32_t Advise(IUnknown* sink) = 0;
    virtual void Unadvise(int32_t cookie) = 0;
};

// Keeps a reference to an object for the length of a call, so that a handler that
// releases it cannot pull it away mid-call.
class SelfRef {
public:
    explicit SelfRef(IUnknown* self) : self_(self) { self_->AddRef(); }
    ~SelfRef() { self_->Release(); }
    SelfRef(const SelfRef&) = delete;
    SelfRef& operator=(const SelfRef&) = delete;

private:
    IUnknown* self_;
};

// One sink advised to one source for the connection's lifetime: advised when made, unadvised
// (and the sink let go) when it ends or is replaced. A source without events gives an empty
// connection. The connection keeps the sink alive, since the source does not.
class EventConnection {
public:
    EventConnection() = default;
    EventConnection(const ComPtr<IUnknown>& source, const ComPtr<IUnknown>& sink)
    {
        if (!source)
            return;
        source_ = source.as<IEventSource>();
        if (!source_)
            return;
        cookie_ = source_->Advise(sink.get());
        sink_ = sink;
    }
    ~EventConnection() { disconnect(); }
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    EventConnection(EventConnection&& other) noexcept { *this = std::move(other); }
    EventConnection& operator=(EventConnection&& other) noexcept
    {
        if (this != &other) {
            disconnect();
            source_ = std::move(other.source_);
            sink_ = std::move(other.sink_);
            cookie_ = std::exchange(other.cookie_, 0);
        }
        return *this;
    }

    bool connected() const { return cookie_ != 0; }
    // Unadvises now; a source that fails to let go costs nothing more than the connection.
    void disconnect() noexcept
    {
        const auto source = std::move(source_);
        const auto sink = std::move(sink_);
        const int32_t cookie = std::exchange(cookie_, 0);
        if (source && cookie) {
            try {
                source->Unadvise(cookie);
            } catch (...) {
            }
        }
    }

private:
    ComPtr<IEventSource> source_;
    ComPtr<IUnknown> sink_;
    int32_t cookie_ = 0;
};

// The IEventSource of an object whose event interface is Sink: list it among the object's
// interfaces (ComObject<ICServer, EventSource<CServerEvents>>); it supplies Advise,
// Unadvise and raise().
template <class Sink> class EventSource : public IEventSource {
public:
    int32_t Advise(IUnknown* sink) override
    {
        if (!sink)
            throw ComError(ERR_OBJECT_NOT_SET, QStringLiteral("Advise"));
        auto* s = static_cast<Sink*>(sink->QueryInterface(Sink::IID));
        if (!s)
            throw ComError(ERR_NOT_SUPPORTED, QStringLiteral("Advise"));
        s->Release(); // not owned: the host keeps the sink alive until it unadvises
        sinks_.push_back({++lastCookie_, s});
        return lastCookie_;
    }
    void Unadvise(int32_t cookie) override
    {
        for (auto& c : sinks_)
            if (c.cookie == cookie)
                c.sink = nullptr;
        std::erase_if(sinks_, [](const Connection& c) { return !c.sink; });
    }

    bool hasSinks() const { return !sinks_.empty(); }

protected:
    // Raises an event to every advised sink in the order they were advised. Arguments are
    // passed as lvalues, so by-reference answers come back to the raiser.
    template <class... P, class... A> void raise(void (Sink::*event)(P...), A&&... args)
    {
        SelfRef keep(static_cast<IEventSource*>(this));
        const auto snapshot = sinks_;
        for (const auto& c : snapshot) {
            if (!stillAdvised(c.cookie))
                continue; // unadvised by an earlier handler of this event
            (c.sink->*event)(args...);
        }
    }

private:
    struct Connection {
        int32_t cookie;
        Sink* sink;
    };
    bool stillAdvised(int32_t cookie) const
    {
        for (const auto& c : sinks_)
            if (c.cookie == cookie)
                return true;
        return false;
    }
    std::vector<Connection> sinks_;
    int32_t lastCookie_ = 0;
};

} // namespace com
