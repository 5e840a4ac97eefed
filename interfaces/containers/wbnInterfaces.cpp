// The schema-patch containers: SchemaPatchList, SchemaPatch and DDLObject.
#include "QuorvaleSchema.h"

#include "com/Component.h"

#include <QList>

namespace wbnInterfaces {

namespace {

// Ordered, 1-based, with optional keys compared without regard to case, as the run time's
// collection does; an empty element is refused so that no patch run meets a hole.
template <class Interface, class Element> class CItemList : public com::ComObject<Interface> {
public:
    // The name goes into each error the list raises, so a failure tells which list class refused
    // the call.
    explicit CItemList(const char* className) : className_(QString::fromLatin1(className)) {}

    void Add(const com::ComPtr<Element>& Item, const QVariant& key) override
    {
        // Both refusals, for the item and for the key, come before the append, so a failed Add
        // leaves the list as it was.
        if (!Item)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, className_);
        QString k;
        // Without a key, k stays empty and the entry can be reached by position only. After a key
        // "Main", a second Add with "MAIN" is refused as a duplicate.
        if (key.isValid() && !key.isNull()) {
            k = key.toString();
            if (positionOfKey(k) >= 0)
                throw com::ComError(com::ERR_DUPLICATE_KEY, className_);
        }
        items_.append({Item, k});
    }
    // Later entries move down one place, so a loop that removes by number must run from Count down
    // to 1.
    void Remove(const QVariant& index) override { items_.removeAt(positionOf(index)); }
    com::ComPtr<Element> Item(const QVariant& index) override { return items_.at(positionOf(index)).item; }
    int32_t Count() override { return static_cast<int32_t>(items_.size()); }

private:
    struct Entry {
        com::ComPtr<Element> item;
        QString key;
    };

    // Gives a zero-based place or -1. Entries without a key are skipped, so several of them can
    // stand side by side and an empty text finds none of them.
    int positionOfKey(const QString& key) const
    {
        for (int i = 0; i < items_.size(); ++i) {
            if (!items_[i].key.isEmpty() && items_[i].key.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // A number is a position from 1 (error 9 outside), a text a key (error 5 when unknown).
    int positionOf(const QVariant& index) const
    {
        if (!index.isValid() || index.isNull())
            throw com::ComError(com::ERR_TYPE_MISMATCH, className_);
        // Text is tested before the conversion to a number, since QVariant would also turn the
        // text "2" into 2. So "2" looks for a key and the number 2 takes the second entry.
        if (index.typeId() == QMetaType::QString) {
            const int at = positionOfKey(index.toString());
            if (at < 0)
                throw com::ComError(com::ERR_INVALID_CALL, className_);
            return at;
        }
        bool ok = false;
        const qlonglong n = index.toLongLong(&ok);
        if (!ok)
            throw com::ComError(com::ERR_TYPE_MISMATCH, className_);
        // With three entries, 1 to 3 pass and 0 or 4 fail; 3 becomes place 2. An empty list
        // refuses every number.
        if (n < 1 || n > items_.size())
            throw com::ComError(com::ERR_SUBSCRIPT, className_);
        return static_cast<int>(n - 1);
    }

    QString className_;
    QList<Entry> items_;
};

class CSchemaPatchList : public CItemList<::SchemaPatchList, ::SchemaPatch> {
public:
    CSchemaPatchList() : CItemList("wbnInterfaces.SchemaPatchList") {}
};

class CSchemaPatch : public CItemList<::SchemaPatch, ::DDLObject> {
public:
    CSchemaPatch() : CItemList("wbnInterfaces.SchemaPatch") {}
};

// Holds one statement's text as given; it neither checks nor runs it, and the text is empty until
// set.
class CDDLObject : public com::ComObject<::DDLObject> {
public:
    void setSQL(const QString& RHS) override { sql_ = RHS; }
    QString SQL() override { return sql_; }

private:
    QString sql_;
};

} // namespace

} // namespace wbnInterfaces

// The classes sit in an unnamed namespace, so the table must stay in this source file: no other
// can name them.
QV_CLASS_TABLE(QV_CLASS("wbnInterfaces.SchemaPatchList", wbnInterfaces::CLSID_SchemaPatchList,
                        wbnInterfaces::CSchemaPatchList),
               QV_CLASS("wbnInterfaces.SchemaPatch", wbnInterfaces::CLSID_SchemaPatch, wbnInterfaces::CSchemaPatch),
               QV_CLASS("wbnInterfaces.DDLObject", wbnInterfaces::CLSID_DDLObject, wbnInterfaces::CDDLObject))
