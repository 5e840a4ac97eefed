// The export of 300,000 sessions through the text and spreadsheet formats, beside the plain
// SQLite read of the same rows written with the text format's formatting.
#include "QuorvaleExportFormats.h"
#include "RawSteps.h"
#include "SessionData.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "wbnDatabase.h"

#include <QApplication>
#include <QComboBox>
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

void BM_RawSqliteToText300k(benchmark::State& state)
{
    auto& d = data();
    const QByteArray sql = dao::Database::sqliteText(query).toUtf8();
    auto db = dao::Database::open(d.rawPath, false, true);
    const QString out = d.dir.filePath("raw.txt");
    for (auto _ : state)
        bench::writeRawText(db->handle(), sql, out);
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
