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
#include <vector>

namespace wbnExportTXT {

namespace {

const QString MODULE = QStringLiteral("CExportTXT");
constexpr int32_t READ_RECORDSET = 5;

// A TAB or a line break inside a value would split its record: each becomes a space.
void appendValue(QString& line, const QVariant& value)
{
    if (value.isNull())
        return;
    const qsizetype from = line.size();
    if (value.typeId() == QMetaType::QString)
        line += *static_cast<const QString*>(value.constData());
    else
        line += vb::CStr(value);
    for (qsizetype i = from; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            line[i] = QLatin1Char(' ');
    }
}

void writeRecords(const com::ComPtr<IwbnRecordset>& rs, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw com::ComError(com::ERR_PATH_FILE_ACCESS, qvcommon::componentName(), file.errorString());

    const QString eol = QStringLiteral("\r\n");
    QString line;
    auto flushLine = [&] {
        line += eol;
        const QByteArray bytes = line.toUtf8();
        if (file.write(bytes) != bytes.size())
            throw com::ComError(com::ERR_DISK_FULL, qvcommon::componentName(), file.errorString());
        line.clear();
    };

    rs->MoveFirst();
    if (rs->isEOF()) {
        line = QStringLiteral("**** NO DATA FOUND TO EXPORT ****");
        flushLine();
    } else {
        const auto fields = rs->Fields();
        const int32_t count = fields->Count();
        std::vector<com::ComPtr<IwbnField>> items;
        items.reserve(count);
        for (int32_t i = 0; i < count; ++i) {
            items.push_back(fields->Item(i));
            appendValue(line, items.back()->FieldName());
            line += QLatin1Char('\t');
        }
        flushLine();
        while (!rs->isEOF()) {
            for (const auto& field : items) {
                appendValue(line, field->Value());
                line += QLatin1Char('\t');
            }
            flushLine();
            rs->MoveNext();
        }
    }
    QString error;
    if (!sys::commitWhole(file, &error))
        throw com::ComError(com::ERR_DISK_FULL, qvcommon::componentName(), error);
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
