// The enumerator that NewEnum of the three descriptor collections hands out.
#pragma once

#include "com/Unknown.h"

#include <QList>
#include <QVariant>

namespace qvComponentManager {

// Yields the items first to last, each as an object variant (com::ComPtr<com::IUnknown>).
struct IItemEnum : com::IUnknown {
    static constexpr com::Guid IID{"{3C0D1E52-8B7A-4F44-9E0B-6A1D2C55B7E1}"};
    // False past the last item.
    virtual bool Next(QVariant& outItem) = 0;
    virtual void Reset() = 0;
};

// A snapshot of a collection's items: later Adds do not show in it.
class cItemEnum : public com::ComObject<IItemEnum> {
public:
    explicit cItemEnum(QList<com::ComPtr<com::IUnknown>> items) : items_(std::move(items)) {}
    bool Next(QVariant& outItem) override
    {
        if (pos_ >= items_.size())
            return false;
        outItem = QVariant::fromValue(items_[pos_++]);
        return true;
    }
    void Reset() override { pos_ = 0; }

private:
    QList<com::ComPtr<com::IUnknown>> items_;
    qsizetype pos_ = 0;
};

} // namespace qvComponentManager
