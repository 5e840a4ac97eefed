// cItemList: the inner ordered collection of a descriptor collection, positions from 1, no keys.
#pragma once

#include "cItemEnum.h"

#include "com/Unknown.h"
#include "vb/Collection.h"

#include <QVariant>
#include <cstdint>

namespace qvComponentManager {

template <class I> class cItemList {
public:
    void Add(const com::ComPtr<I>& item) { m_col.Add(item); }
    // A number picks by position; a text looks for a key, which no item has.
    com::ComPtr<I> Item(const QVariant& index) const { return m_col.Item(index); }
    int32_t Count() const { return m_col.Count(); }
    com::ComPtr<com::IUnknown> NewEnum() const
    {
        QList<com::ComPtr<com::IUnknown>> items;
        for (const auto& item : m_col)
            items.append(item.template as<com::IUnknown>());
        return com::make<cItemEnum, com::IUnknown>(std::move(items));
    }

private:
    vb::Collection<com::ComPtr<I>> m_col;
};

} // namespace qvComponentManager
