// The text writer: a header of field names, one line per record, each value followed by a TAB,
// each line by CR LF. The file is written beside the target and renamed into place whole, so a
// failed export never leaves a part of a file.
#include "CExportTXT.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "wbnDatabase.h"

#include "com/ComError.h"
#include "system/SaveFile.h"
#include "vb/Conversion.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wbnExportTXT {

namespace {

const QString MODULE = QStringLiteral("CExportTXT");
constexpr int32_t READ_RECORDSET = 5;

// A TAB or a line break inside a value would split its record: each becomes a space.
void appendText(QByteArray& line, QByteArrayView utf8)
{
    const qsizetype from = line.size();
    line.append(utf8.data(), utf8.size());
    for (char *p = line.data() + from, *end = line.data() + line.size(); p != end; ++p)
        if (*p == '\t' || *p == '\r' || *p == '\n')
            *p = ' ';
}

// A value as the file writes it: nothing for Null, a text as it is, anything else as CStr gives it.
void appendValue(QByteArray& line, const QVariant& value)
{
    if (value.isNull())
        return;
    if (value.typeId() == QMetaType::QString)
        appendText(line, static_cast<const QString*>(value.constData())->toUtf8());
    else
        appendText(line, vb::CStr(value).toUtf8());
}

// One column's values as the file writes them. A stored text is copied as it is; dates and
// numbers repeat from row to row (days, times of day, hours), so each distinct one is converted
// once, keyed by its stored text or its number.
class ColumnWriter {
public:
    void append(QByteArray& line, IwbnField& field)
    {
        QByteArrayView stored;
        switch (field.StoredText(stored)) {
        case wbnStoredText:
            // the value is exactly this text, unless the decoding would change it: invalid
            // UTF-8, or a byte order mark that it drops
            if (stored.isValidUtf8() && !(stored.size() >= 3 && std::memcmp(stored.data(), "\xEF\xBB\xBF", 3) == 0)) {
                appendText(line, stored);
                return;
            }
            break;
        case wbnStoredDate: {
            uint32_t h = 2166136261u; // FNV-1a over the stored text
            for (const char c : stored)
                h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
            Kept& k = dates_[h % dates_.size()];
            if (!k.known || k.stored != stored) {
                k.stored = stored.toByteArray();
                k.text.clear();
                appendValue(k.text, field.Value());
                k.known = true;
            }
            line += k.text;
            return;
        }
        default:
            break;
        }
        const QVariant value = field.Value();
        if (const auto key = numberKey(value)) {
            auto it = numbers_.find(*key);
            if (it == numbers_.end()) {
                if (numbers_.size() >= 4096)
                    numbers_.clear();
                it = numbers_.emplace(*key, QByteArray()).first;
                appendValue(it->second, value);
            }
            line += it->second;
            return;
        }
        appendValue(line, value);
    }

private:
    // A number's type and bits: its text depends on nothing else.
    using Key = std::pair<int, uint64_t>;
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.second) ^ size_t(k.first); }
    };
    static std::optional<Key> numberKey(const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            uint64_t bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            return Key{v.typeId(), bits};
        }
        case QMetaType::Bool:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::LongLong:
            return Key{v.typeId(), uint64_t(v.toLongLong())};
        default:
            return std::nullopt;
        }
    }
    struct Kept {
        bool known = false;
        QByteArray stored, text;
    };
    std::vector<Kept> dates_ = std::vector<Kept>(512);
    std::unordered_map<Key, QByteArray, KeyHash> numbers_;
};

void writeRecords(const com::ComPtr<IwbnRecordset>& rs, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw com::ComError(com::ERR_PATH_FILE_ACCESS, qvcommon::componentName(), file.errorString());

    // A write the disk could not take: said as a full disk, with the file's name.
    const auto diskFull = [&] { return com::fileError(ENOSPC, qvcommon::componentName(), path); };
    QByteArray line;
    auto flushLine = [&] {
        line += "\r\n";
        if (file.write(line) != line.size())
            throw diskFull();
        line.clear();
    };

    rs->MoveFirst();
    if (rs->isEOF()) {
        line = "**** NO DATA FOUND TO EXPORT ****";
        flushLine();
    } else {
        const auto fields = rs->Fields();
        const int32_t count = fields->Count();
        std::vector<com::ComPtr<IwbnField>> items;
        items.reserve(count);
        for (int32_t i = 0; i < count; ++i) {
            items.push_back(fields->Item(i));
            appendValue(line, items.back()->FieldName());
            line += '\t';
        }
        flushLine();
        std::vector<ColumnWriter> columns(items.size());
        while (!rs->isEOF()) {
            for (size_t i = 0; i < items.size(); ++i) {
                columns[i].append(line, *items[i]);
                line += '\t';
            }
            flushLine();
            rs->MoveNext();
        }
    }
    if (!sys::commitWhole(file))
        throw diskFull();
}

} // namespace

const QString CExportTXT::TITLE = QStringLiteral("Text Delimited");
const QString CExportTXT::EXTENSION = QStringLiteral("TXT");

QString CExportTXT::FileSaveAsFilter()
{
    return QStringLiteral("Text (*.txt)|*.txt");
}

void CExportTXT::Export(const QString& sSQL, const QString& sOutputFile, const QString&)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_Export"), [&] {
        auto rs = qvcommon::database()->CreateRecordset(sSQL, READ_RECORDSET);
        qvcommon::reported(MODULE, QStringLiteral("Export"), [&] { writeRecords(rs, sOutputFile); });
        rs->CloseRecordset();
    });
}

} // namespace wbnExportTXT
