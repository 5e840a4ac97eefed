// CServer: every listing scans the program folder anew; start-up flags live in the registry.
#include "CServer.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "CQuorvalePageRef.h"
#include "CQuorvalePageRefColl.h"
#include "CXportFmtColl.h"
#include "collAdminTocEntries.h"
#include "mInfo_FileSys.h"
#include "mSorting.h"

#include "QuorvaleAdmin.h"
#include "QuorvaleExportFormats.h"
#include "QuorvalePages.h"
#include "qvAPI.h"

#include "com/ComError.h"
#include "com/Component.h"
#include "com/Factory.h"

#include <QFileInfo>
#include <limits>

namespace qvComponentManager {

namespace mInfo_FileSys = qvcommon::mInfo_FileSys;
namespace mSorting = qvcommon::mSorting;

namespace {
// Lists what the component libraries in the program folder offer, and keeps the start-up flags of
// components in the registry. A listing sets the session, lets GatherSortTexts pick the libraries
// of one kind, and has an Add...Details method append one semicolon-separated sort text per item.
// The texts are then sorted and split again into the fields of the result. The session must be set
// before gathering, since two of the suppliers are handed qvcommon::session(). A library that
// fails the kind test is skipped, but one that fails while giving its items ends the whole
// listing.
const QString MODULE = QStringLiteral("CServer");

const QString COMPONENTS_KEY = QStringLiteral("SOFTWARE\\Wexholm\\Quorvale\\Components");

// A library's file name less its ".so" ending, followed by ".CServer".
QString EntryClassName(const QString& sFileName)
{
    // For example, "qvRecorder.so" has 13 characters, so the first 10 are kept and the result is
    // "qvRecorder.CServer". The ending itself isn't checked here.
    return sFileName.left(sFileName.size() - 3) + QStringLiteral(".CServer");
}

// The supplier's items are counted in 16 bits: a longer list overflows.
int16_t ItemCount(const QStringList& items)
{
    // 32767 items pass and 32768 throw. The check has to come before the cast, and it also keeps
    // the int16_t loop counters of the callers within range.
    if (items.size() > std::numeric_limits<int16_t>::max())
        throw com::ComError(com::ERR_OVERFLOW);
    return static_cast<int16_t>(items.size());
}

// The fields of one item; an item with fewer than nFields fails the listing.
QStringList ItemFields(const QString& sItem, qsizetype nFields)
{
    // Empty fields are kept, so "a;;b" counts as three. Fields beyond nFields stay in the list,
    // and the callers ignore them.
    QStringList fields = sItem.split(QLatin1Char(';'));
    if (fields.size() < nFields)
        throw com::ComError(com::ERR_SUBSCRIPT);
    return fields;
}

// "1" marks a start-up component, stored as text or as a number.
bool IsStartupFlag(const QVariant& v)
{
    // Text must match exactly, so "01" or "1 " doesn't count. A type not listed here, such as a
    // bool or a double, reads as not set.
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString() == QLatin1String("1");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toLongLong() == 1;
    default:
        return false;
    }
}

} // namespace

// Writes the flag that StartupComponents looks for: for "qvRecorder", the value "Startup" with
// text "1" in the key Components\qvRecorder. Registering the same component again just writes the
// same value.
void CServer::RegisterAsStartupObject(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sComponent)
{
    try {
        qvcommon::setSession(obj);
        // The name becomes one key below "Components": a "\" would reach any other key.
        if (sComponent.isEmpty() || sComponent.contains(QLatin1Char('\\')))
            throw com::ComError(com::ERR_INVALID_CALL, com::componentName(),
                                QStringLiteral("Not a component name: '%1'").arg(sComponent));
        // The later calls take no key of their own; they work on the class, section and value set
        // on this object, so those are set first.
        auto reg = com::CreateObject<qvAPI::IcRegistry>(qvAPI::CLSID_cRegistry);
        reg->setClassKey(qvAPI::HKEY_LOCAL_MACHINE);
        reg->setSectionKey(COMPONENTS_KEY + QLatin1Char('\\') + sComponent);
        reg->setValueKey(QStringLiteral("Startup"));
        if (!reg->KeyExists())
            reg->CreateKey();
        reg->setValueType(qvAPI::REG_SZ);
        reg->setValue(QStringLiteral("1"));
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("RegisterAsStartupObject"));
    }
}

// Returns the names of the keys below "Components" whose "Startup" value passes IsStartupFlag, in
// the order the registry enumerates them. Nothing checks that a matching library exists in the
// program folder.
QStringList CServer::StartupComponents(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    try {
        qvcommon::setSession(obj);
        QStringList result;
        auto reg = com::CreateObject<qvAPI::IcRegistry>(qvAPI::CLSID_cRegistry);
        reg->setClassKey(qvAPI::HKEY_LOCAL_MACHINE);
        reg->setSectionKey(COMPONENTS_KEY);
        QStringList sections;
        int32_t count = 0;
        // The names are all collected before the loop, so the same registry object can be pointed
        // at each subkey in turn.
        reg->EnumerateSections(sections, count);
        for (const QString& name : sections) {
            reg->setSectionKey(COMPONENTS_KEY + QLatin1Char('\\') + name);
            reg->setValueKey(QStringLiteral("Startup"));
            if (reg->KeyExists() && IsStartupFlag(reg->Value()))
                result.append(name);
        }
        return result;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("StartupComponents"));
    }
}

// Walks the candidate files and calls addDetails for each library of the wanted kind. The caller
// owns line, which is updated before each step so that its catch block can still tell how far the
// scan came. The returned list is unsorted.
QStringList CServer::GatherSortTexts(int16_t nKind, int32_t& line, const AddDetails& addDetails)
{
    line = 102;
    const QString folder = mInfo_FileSys::QualifyPath(com::programFolder());
    line = 104;
    const QString candidates = mInfo_FileSys::SearchForFiles(folder);
    line = 108;
    // The empty text in slot 0 is a placeholder; the callers read from index 1. With no matching
    // library it is the sole entry, and the listing comes out empty.
    QStringList sortList{QString()};
    line = 110;
    for (const QString& piece : candidates.split(QLatin1Char(','))) {
        line = 112;
        // Splitting an empty string still gives one empty piece, so a search without hits ends up
        // here.
        if (piece.isEmpty())
            continue;
        line = 114;
        const QString fileName = QFileInfo(piece).fileName();
        line = 116;
        // The path is built by plain joining, which relies on QualifyPath having ended the folder
        // with a separator.
        if (!mInfo_FileSys::IsDLLActiveX(folder + fileName, false))
            continue;
        line = 118;
        if (!IsComponentOfKind(fileName, nKind))
            continue;
        line = 120;
        addDetails(fileName, sortList);
    }
    return sortList;
}

bool CServer::IsComponentOfKind(const QString& sFileName, int16_t nKind)
{
    // Whatever fails here only means the library is not of the kind asked for.
    try {
        // EntryClassName cuts three characters. For a shorter name the length would be negative,
        // and QString::left then returns the whole name.
        if (sFileName.size() < 3)
            return false;
        const auto entry = com::CreateObject(EntryClassName(sFileName));
        switch (nKind) {
        case KIND_ANY:
            return true;
        case KIND_ADMINPAGES:
            // Only whether the interface is there matters. The pointer is dropped, and the
            // Add...Details methods create the object again to use it.
            return bool(entry.as<IQuorvaleAdminPageSupplier>());
        case KIND_EXPORTS:
            return bool(entry.as<IQuorvaleXPortFmtSupplier>());
        case KIND_PAGES:
            return bool(entry.as<IQuorvalePageRefSupplier>());
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

QStringList CServer::Components(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    int32_t line = 100;
    try {
        qvcommon::setSession(obj);
        QStringList sortList = GatherSortTexts(KIND_ANY, line, [&](const QString& sFileName, QStringList& list) {
            line = 122;
            // Keeps the part before the first dot: "qvRecorder.so" is listed as "qvRecorder".
            list.append(sFileName.section(QLatin1Char('.'), 0, 0));
        });
        line = 124;
        mSorting::ShellSortString(sortList, false);
        line = 128;
        QStringList result;
        for (qsizetype i = 1; i < sortList.size(); ++i) {
            line = 132;
            if (sortList[i].isEmpty())
                continue;
            line = 134;
            result.append(sortList[i]);
        }
        line = 136;
        return result;
    } catch (...) {
        qvcommon::reraiseAt(MODULE, QStringLiteral("Components"), line);
    }
}

// Gives a fixed answer without scanning the folder, so it doesn't depend on which libraries are
// present.
QString CServer::DefaultQuorvalePage(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    qvcommon::setSession(obj);
    return QStringLiteral("qvRecorder;1");
}

com::ComPtr<IQuorvalePageRefColl> CServer::QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    int32_t line = 100;
    try {
        qvcommon::setSession(obj);
        QStringList sortList = GatherSortTexts(KIND_PAGES, line, [&](const QString& sFileName, QStringList& list) {
            AddQValePageDetails(sFileName, list);
        });
        line = 124;
        mSorting::ShellSortString(sortList, false);
        line = 126;
        auto result = com::make<CQuorvalePageRefColl, IQuorvalePageRefColl>();
        for (qsizetype i = 1; i < sortList.size(); ++i) {
            line = 128;
            if (sortList[i].isEmpty())
                continue;
            line = 130;
            // Sort text: title;component;page ID;default flag. "Status;qvX;3;0" becomes component
            // "qvX", title "Status", page ID "3" and a false flag.
            const QStringList f = sortList[i].split(QLatin1Char(';'));
            result->Add(CreatePageRef(f.value(1), f.value(0), f.value(2), f.value(3) != QLatin1String("0")));
        }
        line = 132;
        return result;
    } catch (...) {
        qvcommon::reraiseAt(MODULE, QStringLiteral("QuorvalePages"), line);
    }
}

com::ComPtr<IQuorvaleXPortFmtColl> CServer::ExportFormats(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    try {
        qvcommon::setSession(obj);
        // GatherSortTexts needs a variable for its progress, but the handler below reports without
        // a position.
        int32_t line = 0;
        QStringList sortList = GatherSortTexts(KIND_EXPORTS, line, [&](const QString& sFileName, QStringList& list) {
            AddExportDetails(sFileName, list);
        });
        mSorting::ShellSortString(sortList, false);
        auto result = com::make<CXportFmtColl, IQuorvaleXPortFmtColl>();
        for (qsizetype i = 1; i < sortList.size(); ++i) {
            if (sortList[i].isEmpty())
                continue;
            // Sort text: title;extension;component;number.
            const QStringList f = sortList[i].split(QLatin1Char(';'));
            // Value gives an empty text for a missing field instead of failing. "Text;txt;qvX;2"
            // is added as component "qvX", title "Text", extension "txt" and number "2".
            result->Add(f.value(2), f.value(0), f.value(1), f.value(3));
        }
        return result;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ExportFormats"));
    }
}

com::ComPtr<IQuorvaleAdminTocEntryColl> CServer::QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    try {
        qvcommon::setSession(obj);
        int32_t line = 0;
        QStringList sortList = GatherSortTexts(KIND_ADMINPAGES, line, [&](const QString& sFileName, QStringList& list) {
            AddAdminPageDetails(sFileName, list);
        });
        mSorting::ShellSortString(sortList, false);
        auto result = com::make<collAdminTocEntries, IQuorvaleAdminTocEntryColl>();
        for (qsizetype i = 1; i < sortList.size(); ++i) {
            if (sortList[i].isEmpty())
                continue;
            // Sort text: section;title;component;page number.
            const QStringList f = sortList[i].split(QLatin1Char(';'));
            // The section leads the sort text so that pages of one section sort together, yet Add
            // takes it last.
            result->Add(f.value(2), f.value(1), f.value(3), f.value(0));
        }
        return result;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("QuorvaleAdminPages"));
    }
}

void CServer::AddQValePageDetails(const QString& sFileName, QStringList& sSortList)
{
    try {
        auto supplier = com::CreateObject<IQuorvalePageRefSupplier>(EntryClassName(sFileName));
        const QStringList items = supplier->QuorvalePages(qvcommon::session());
        const int16_t count = ItemCount(items);
        for (int16_t i = 0; i < count; ++i) {
            // Three fields are enough, because the fourth, the flag, is appended here. Fields
            // after the third are dropped, so the sort text has exactly four.
            const QStringList f = ItemFields(items[i], 3);
            // Never the default page: that one is named by DefaultQuorvalePage.
            sSortList.append(f[0] + QLatin1Char(';') + f[1] + QLatin1Char(';') + f[2] + QStringLiteral(";0"));
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("AddQValePageDetails"));
    }
}

void CServer::AddAdminPageDetails(const QString& sFileName, QStringList& sSortList)
{
    try {
        auto supplier = com::CreateObject<IQuorvaleAdminPageSupplier>(EntryClassName(sFileName));
        const QStringList items = supplier->QuorvaleAdminPages(qvcommon::session());
        const int16_t count = ItemCount(items);
        for (int16_t i = 0; i < count; ++i) {
            const QStringList f = ItemFields(items[i], 4);
            // The order stays as supplied; joining just the first four fields drops extra ones
            // that would otherwise take part in the sort.
            sSortList.append(QStringList{f[0], f[1], f[2], f[3]}.join(QLatin1Char(';')));
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("AddAdminPageDetails"));
    }
}

void CServer::AddExportDetails(const QString& sFileName, QStringList& sSortList)
{
    try {
        auto supplier = com::CreateObject<IQuorvaleXPortFmtSupplier>(EntryClassName(sFileName));
        // Unlike the two page suppliers, this one is asked without a session.
        const QStringList items = supplier->ExportFormats();
        const int16_t count = ItemCount(items);
        for (int16_t i = 0; i < count; ++i) {
            const QStringList f = ItemFields(items[i], 4);
            // Formats sort by title, then extension: component and extension change places.
            sSortList.append(QStringList{f[0], f[2], f[1], f[3]}.join(QLatin1Char(';')));
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("AddExportDetails"));
    }
}

com::ComPtr<IQuorvalePageRef> CServer::CreatePageRef(const QString& sComponent, const QString& sPageTitle,
                                                     const QString& sPageID, bool bDefaultPage)
{
    try {
        auto ref = com::make<CQuorvalePageRef, IQuorvalePageRef>();
        ref->setComponent(sComponent);
        ref->setPageTitle(sPageTitle);
        ref->setPageID(sPageID);
        ref->setDefaultPage(bDefaultPage);
        return ref;
    } catch (...) {
        // No return follows, so reraise must leave by throwing. The error then passes through the
        // handler of QuorvalePages as well.
        qvcommon::reraise(MODULE, QStringLiteral("CreatePageRef"));
    }
}

} // namespace qvComponentManager

// The class name has the same form that EntryClassName builds from a file name, the library's name
// followed by ".CServer", so the two must stay in step.
QV_CLASS_TABLE(QV_CLASS("qvComponentManager.CServer", qvComponentManager::CLSID_CServer, qvComponentManager::CServer))
