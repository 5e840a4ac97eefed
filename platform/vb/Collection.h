// The run time's Collection: 1-based, optional keys compared without regard to case.
#pragma once

#include "Export.h"
#include "vb/Conversion.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace vb {

// Raises the Collection's errors: 5 for a missing key, 9 for a bad index, 457 for a
// duplicate key.
[[noreturn]] QV_PLATFORM_EXPORT void raiseCollectionError(int32_t number);

// Keeps the items and their optional keys in one vector, in order, and turns an index or key into
// a zero-based offset through position(), which raises the error itself, so its callers use the
// result unchecked. Keys are searched one after another, so access by key takes longer as the
// collection grows. References and iterators point into the vector, so adding or removing an entry
// can invalidate them.
template <class T = QVariant> class Collection {
public:
    struct Entry {
        QString key;
        T item;
    };

    // `before` and `after` name a position (1-based) or a key; at most one of them is given.
    void Add(T item, const QString& key = QString(), const QVariant& before = QVariant(),
             const QVariant& after = QVariant())
    {
        if (before.isValid() && after.isValid())
            raiseCollectionError(5);
        // Tested before anything is inserted, so a duplicate leaves the collection as it was.
        // Items without a key skip the test and may be added in any number.
        if (!key.isEmpty() && find(key))
            raiseCollectionError(457);
        // The end is the default place. With three items, before 2 gives offset 1, after 2 gives
        // offset 2, and after 3 gives offset 3, the end again.
        size_t at = entries_.size();
        if (before.isValid())
            at = position(before);
        else if (after.isValid())
            at = position(after) + 1;
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{key, std::move(item)});
    }

    T& Item(int32_t index) { return entries_[position(index)].item; }
    const T& Item(int32_t index) const { return entries_[position(index)].item; }
    T& Item(const QString& key) { return entries_[position(key)].item; }
    const T& Item(const QString& key) const { return entries_[position(key)].item; }
    // A literal could convert to QString as well as to QVariant; this overload settles it as a
    // key, read as UTF-8.
    T& Item(const char* key) { return Item(QString::fromUtf8(key)); }
    // A number picks by position, a text by key.
    T& Item(const QVariant& indexOrKey) { return entries_[position(indexOrKey)].item; }
    const T& Item(const QVariant& indexOrKey) const { return entries_[position(indexOrKey)].item; }

    void Remove(int32_t index) { entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position(index))); }
    void Remove(const QString& key) { entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position(key))); }
    void Remove(const char* key) { Remove(QString::fromUtf8(key)); }
    void Remove(const QVariant& indexOrKey)
    {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position(indexOrKey)));
    }

    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    bool Exists(const QString& key) const { return find(key).has_value(); }
    void Clear() { entries_.clear(); }

    // The key an item was added with ("" when none).
    QString keyAt(int32_t index) const { return entries_[position(index)].key; }

    // Iteration over the items in order.
    template <class It, class Ref> class Iterator {
    public:
        explicit Iterator(It it) : it_(it) {}
        // Yields the item without its entry, so a range-for sees items only; the keys are reached
        // through keyAt().
        Ref& operator*() const { return it_->item; }
        Ref* operator->() const { return &it_->item; }
        Iterator& operator++()
        {
            ++it_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return it_ == o.it_; }
        bool operator!=(const Iterator& o) const { return it_ != o.it_; }

    private:
        It it_;
    };
    using iterator = Iterator<typename std::vector<Entry>::iterator, T>;
    using const_iterator = Iterator<typename std::vector<Entry>::const_iterator, const T>;
    iterator begin() { return iterator(entries_.begin()); }
    iterator end() { return iterator(entries_.end()); }
    const_iterator begin() const { return const_iterator(entries_.cbegin()); }
    const_iterator end() const { return const_iterator(entries_.cend()); }

private:
    // Gives the offset of the first match. Entries without a key are passed over, so an empty key
    // finds nothing.
    std::optional<size_t> find(const QString& key) const
    {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].key.isEmpty() && entries_[i].key.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        return std::nullopt;
    }
    size_t position(int32_t index) const
    {
        // The test against 1 comes first, so the cast to an unsigned size only sees positive
        // numbers.
        if (index < 1 || static_cast<size_t>(index) > entries_.size())
            raiseCollectionError(9);
        return static_cast<size_t>(index - 1);
    }
    size_t position(const QString& key) const
    {
        const auto i = find(key);
        if (!i)
            raiseCollectionError(5);
        return *i;
    }
    size_t position(const QVariant& indexOrKey) const
    {
        // The type decides, not the content: a text "2" is looked up as a key and never as a
        // position.
        if (indexOrKey.typeId() == QMetaType::QString)
            return position(indexOrKey.toString());
        bool ok = false;
        const double d = indexOrKey.toDouble(&ok);
        if (!ok)
            raiseCollectionError(13);
        // Fractions round half to even, so 2.5 picks item 2 and 3.5 picks item 4.
        return position(CLng(d));
    }

    std::vector<Entry> entries_;
};

} // namespace vb
