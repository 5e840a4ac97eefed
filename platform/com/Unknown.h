// The component model's base interface, its smart pointer and the object base class.
#pragma once

#include "com/Guid.h"

#include <atomic>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace com {

struct IUnknown {
    static constexpr Guid IID{"{00000000-0000-0000-C000-000000000046}"};
    // Returns the interface with one reference added (released by the caller), or null.
    virtual void* QueryInterface(const Guid& iid) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p.
    ComPtr(T* p) : p_(p)
    {
        if (p_)
            p_->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& o) : ComPtr(static_cast<T*>(o.get()))
    {
    }
    ~ComPtr() { reset(); }

    ComPtr& operator=(const ComPtr& o)
    {
        ComPtr(o).swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept
    {
        ComPtr(std::move(o)).swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    // Wraps a pointer whose reference the caller already owns.
    static ComPtr adopt(T* p)
    {
        ComPtr r;
        r.p_ = p;
        return r;
    }
    T* detach() { return std::exchange(p_, nullptr); }

    void reset()
    {
        if (T* p = std::exchange(p_, nullptr))
            p->Release();
    }
    void swap(ComPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // The role test: the object's interface U, or empty when it does not offer it.
    template <class U> ComPtr<U> as() const
    {
        if (!p_)
            return {};
        return ComPtr<U>::adopt(static_cast<U*>(p_->QueryInterface(U::IID)));
    }

    // Object identity: the same object answers IUnknown with the same pointer.
    template <class U> bool sameObject(const ComPtr<U>& o) const
    {
        return as<IUnknown>().get() == o.template as<IUnknown>().get();
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

namespace detail {
template <class I>
concept HasBase = requires
{
    typename I::Base;
};

// Interfaces that extend another name it as `using Base = ...;` so queries find it too.
template <class I> void* findInterface(I* self, const Guid& iid)
{
    if (iid == I::IID)
        return self;
    if constexpr (HasBase<I>) {
        if constexpr (!std::is_same_v<typename I::Base, IUnknown>)
            return findInterface<typename I::Base>(self, iid);
    }
    return nullptr;
}
} // namespace detail

// Implements reference counting and interface queries over the listed interfaces. The first
// listed interface answers for IUnknown. The object is deleted when its last reference goes.
template <class... Is> class ComObject : public Is... {
    static_assert(sizeof...(Is) > 0, "a component object offers at least one interface");
    using First = std::tuple_element_t<0, std::tuple<Is...>>;

public:
    void* QueryInterface(const Guid& iid) override
    {
        void* found = nullptr;
        if (iid == IUnknown::IID)
            found = static_cast<IUnknown*>(static_cast<First*>(this));
        else
            ((found = found ? found : detail::findInterface<Is>(static_cast<Is*>(this), iid)), ...);
        if (!found)
            found = queryExtra(iid);
        if (found)
            AddRef();
        return found;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override
    {
        const uint32_t left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    uint32_t refCount() const { return refs_; }

protected:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    ~ComObject() override = default;
    // Further interfaces an object answers for outside its list (for example a role that
    // depends on state); returns the interface without a reference added.
    virtual void* queryExtra(const Guid&) { return nullptr; }

private:
    std::atomic<uint32_t> refs_{0};
};

// Creates an object and holds it through interface I.
template <class T, class I = T, class... Args> ComPtr<I> make(Args&&... args)
{
    return ComPtr<I>(static_cast<I*>(new T(std::forward<Args>(args)...)));
}

} // namespace com
