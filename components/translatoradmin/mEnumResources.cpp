// mEnumResources: the string table read from the file, walked block by block as the resource
// format lays it out (block n holds the ids (n-1)*16 to n*16-1).
#include "mEnumResources.h"

#include "ErrorReporting.h"

#include "com/Factory.h"
#include "com/StringTable.h"

#include <QFileInfo>

namespace qvTranslatorAdmin {
namespace mEnumResources {

namespace {

const QString MODULE = QStringLiteral("qvTranslatorAdmin:mEnumResources:");
constexpr int32_t BLOCK = 16;

// The walk under way: its receiver and the busy mark, both for exactly one run.
IEnumResources* receiver_ = nullptr;
bool busy_ = false;

struct BusyMark {
    BusyMark() { busy_ = true; }
    ~BusyMark() { busy_ = false; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;
};

struct ReceiverMark {
    explicit ReceiverMark(IEnumResources* r) { receiver_ = r; }
    ~ReceiverMark() { receiver_ = nullptr; }
    ReceiverMark(const ReceiverMark&) = delete;
    ReceiverMark& operator=(const ReceiverMark&) = delete;
};

// One block of the string table; returns the Continue of the block's last report.
bool EnumResNameProc(HMODULE hModule, int32_t type, int32_t name)
{
    return qvcommon::reported(MODULE, QStringLiteral("EnumResNameProc"), [&] {
        const QString typeText = DecodeResTypeName(type);
        bool keepOn = true;
        if (type != RT_STRING) {
            if (receiver_)
                receiver_->EnumResourceSink(hModule, DecodeResTypeName(name), typeText, keepOn);
            return keepOn;
        }
        // Every id of the block is tried, whatever the receiver answers.
        for (int32_t id = (name - 1) * BLOCK; id < name * BLOCK; ++id) {
            if (LoadString(hModule, id).isEmpty())
                continue;
            keepOn = true;
            if (receiver_)
                receiver_->EnumResourceSink(hModule, DecodeResTypeName(id), typeText, keepOn);
        }
        return keepOn;
    });
}

bool EnumResTypeProc(HMODULE hModule, int32_t type)
{
    return qvcommon::reported(MODULE, QStringLiteral("EnumResTypeProc"), [&] {
        bool keepOn = true;
        if (receiver_)
            receiver_->EnumResourceSink(hModule, QString(), DecodeResTypeName(type), keepOn);
        // The names of this type are walked whatever the receiver answered; the blocks in
        // ascending order, as the resource format lists numbered names.
        QList<int32_t> blocks;
        for (auto it = hModule->strings.constBegin(); it != hModule->strings.constEnd(); ++it) {
            const int32_t block = it.key() / BLOCK + 1;
            if (blocks.isEmpty() || blocks.back() != block)
                blocks.append(block);
        }
        for (int32_t block : blocks)
            if (!EnumResNameProc(hModule, type, block))
                break;
        return keepOn;
    });
}

} // namespace

QString DecodeResTypeName(int32_t value)
{
    return qvcommon::reported(MODULE, QStringLiteral("DecodeResTypeName"),
                              [&] { return QStringLiteral("#") + QString::number(value); });
}

QString LoadString(HMODULE hModule, int32_t id)
{
    return hModule ? hModule->strings.value(id) : QString();
}

bool EnumResources(const QString& moduleName)
{
    return qvcommon::reported(MODULE, QStringLiteral("EnumResources"), [&] {
        if (busy_)
            return false;
        BusyMark mark;
        // A module that cannot be opened reports nothing and raises nothing.
        if (!moduleName.isEmpty() && (!QFileInfo(moduleName).isFile() || !com::loadLibrary(moduleName)))
            return false;
        bool hasTable = false;
        ResourceModule module;
        for (const auto& [id, text] : com::readStringTable(moduleName, &hasTable))
            // Ids are 16-bit in the resource format; the table's numbers are never negative.
            if (id >= 0 && id <= 0xFFFF)
                module.strings.insert(id, text);
        if (hasTable && !module.strings.isEmpty())
            EnumResTypeProc(&module, RT_STRING);
        return true;
    });
}

bool EnumResourcesEx(IEnumResources* receiver, const QString& moduleName)
{
    return qvcommon::reported(MODULE, QStringLiteral("EnumResourcesEx"), [&] {
        if (receiver_)
            return false;
        ReceiverMark mark(receiver);
        return EnumResources(moduleName);
    });
}

} // namespace mEnumResources
} // namespace qvTranslatorAdmin
