// The export of 300,000 sessions through the text and spreadsheet formats, beside the plain
// SQLite read of the same rows written with the text format's formatting.
#include "QuorvaleExportFormats.h"
#include "SessionData.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "dao/JetFunctions.h"
#include "vb/Conversion.h"
#include "wbnDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int rows = 300000;
// The recorder's day list export over every session.
const QString query = QStringLiteral(
    "SELECT DayDate AS [Day], StartTime AS [Start], EndTime AS [End], Hours, Details FROM SESSION ORDER BY SessionID");

struct Data {
    QTemporaryDir dir;
    QString path, rawPath;
    com::ComPtr<qvtest::TestSession> session;
    com::ComPtr<IQuorvaleXPortFmt> text, workbook;

    Data()
    {
        // The engine publishes its workbook format in a registry store of the run's own.
        qputenv("QUORVALE_REGISTRY", QFile::encodeName(dir.filePath("registry.sqlite")));
        path = dir.filePath("QUORVALE.DAT");
        bench::generateSessions(path, rows, 20);
        // The baseline reads a copy: the component holds its file exclusively.
        rawPath = dir.filePath("RAW.DAT");
        QFile::copy(path, rawPath);
        session = com::make<qvtest::TestSession>();
        auto server = com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"));
        session->setSysDB(server->ConnectToDatabase(session->Errors(), path, QString(), QString()));
        text = com::CreateObject<IQuorvaleXPortFmtSupplier>(QStringLiteral("wbnExportTXT.CServer"))
                   ->GetExportFormatObject(session, 1);
        workbook = com::CreateObject<IQuorvaleXPortFmtSupplier>(QStringLiteral("wbnExportXLS.CServer"))
                       ->GetExportFormatObject(session, 1);
        QWidget* options = workbook.as<IQuorvaleXportFmtOptions>()->WizPageOptions(session->sysDB())->FormHandle();
        options->findChild<QComboBox*>("cboFormats")->setCurrentIndex(0);
    }
};

Data& data()
{
    static Data d;
    return d;
}

// What the text format writes of a stored value: dates as dates, numbers and texts as text.
QVariant rawValue(sqlite3_stmt* s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant::fromValue(static_cast<qlonglong>(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT:
        return static_cast<float>(sqlite3_column_double(s, c));
    default: {
        const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
        const QDateTime d = dao::parseStoredDate(t);
        return d.isValid() ? QVariant(d) : QVariant(t);
    }
    }
}

void BM_RawSqliteToText300k(benchmark::State& state)
{
    auto& d = data();
    const QByteArray sql = dao::Database::sqliteText(query).toUtf8();
    auto db = dao::Database::open(d.rawPath, false, true);
    const QString out = d.dir.filePath("raw.txt");
    for (auto _ : state) {
        QFile file(out);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db->handle(), sql.constData(), -1, &s, nullptr);
        QString line;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            line += QString::fromUtf8(sqlite3_column_name(s, c)) + QLatin1Char('\t');
        file.write((line + QStringLiteral("\r\n")).toUtf8());
        while (sqlite3_step(s) == SQLITE_ROW) {
            line.clear();
            for (int c = 0; c < 5; ++c) {
                const QVariant v = rawValue(s, c);
                if (!v.isNull())
                    line += v.typeId() == QMetaType::QString ? v.toString() : vb::CStr(v);
                line += QLatin1Char('\t');
            }
            line += QStringLiteral("\r\n");
            file.write(line.toUtf8());
        }
        sqlite3_finalize(s);
        file.close();
    }
}
BENCHMARK(BM_RawSqliteToText300k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportText300k(benchmark::State& state)
{
    auto& d = data();
    const QString out = d.dir.filePath("export.TXT");
    for (auto _ : state)
        d.text->Export(query, out, QString());
    if (QFile(out).size() < rows * 30)
        state.SkipWithError("the file does not hold every session");
}
BENCHMARK(BM_ExportText300k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportWorkbook300k(benchmark::State& state)
{
    auto& d = data();
    const QString out = d.dir.filePath("export.xlsx");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        d.workbook->Export(query, out, QStringLiteral("qvExport261226120000"));
    }
}
BENCHMARK(BM_ExportWorkbook300k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    data().text = nullptr;
    data().workbook = nullptr;
    data().session->setSysDB(nullptr);
    data().session = nullptr;
    return 0;
}
