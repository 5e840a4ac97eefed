// The recorder's export of all sessions through the text and spreadsheet formats, beside the
// plain SQLite read of the same rows written with the text format's formatting.
//
// qvBenchExport [--benchmark_...]; QV_BENCH_SIZES lists the sizes (default 300000), QV_BENCH_DIR
// the folder of the data files "sessions-<size>.dat" (default beside the program), written when
// missing. At start the text format's file and the plain read's are checked byte for byte.
#include "QuorvaleExportFormats.h"
#include "RawSteps.h"
#include "SessionData.h"
#include "TestSession.h"

#include "DurationText.h"
#include "RecorderSql.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "system/MachineInfo.h"
#include "wbnDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The recorder's export of every session, its columns named as in English.
const QString query = qvRecorder::exportSql([](int id) { return QStringLiteral("Caption%1").arg(id); },
                                            qvcommon::DURATION_SQL, QString());

struct Data {
    int sessions = 0;
    QTemporaryDir dir;
    QString path, rawPath;
    com::ComPtr<qvtest::TestSession> session;
    com::ComPtr<IQuorvaleXPortFmt> text, workbook;

    Data(const QString& source, int n) : sessions(n)
    {
        path = dir.filePath("QUORVALE.DAT");
        // The baseline reads a copy: the component holds its file exclusively.
        rawPath = dir.filePath("RAW.DAT");
        if (!QFile::copy(source, path) || !QFile::copy(source, rawPath))
            throw com::ComError(com::ERR_PERMISSION_DENIED, path);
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
    ~Data()
    {
        text = nullptr;
        workbook = nullptr;
        session->setSysDB(nullptr);
        session = nullptr;
    }
};

// The engine's translation of the statement stepped on a plain connection, each value written
// as the text format writes it.
void rawToText(const QString& rawPath, const QString& out)
{
    static const QByteArray sql = dao::Database::sqliteText(query).toUtf8();
    auto db = dao::Database::open(rawPath, false, true);
    bench::writeRawText(db->handle(), sql, out);
}

void runRaw(benchmark::State& state, Data& d)
{
    const QString out = d.dir.filePath("raw.txt");
    try {
        for (auto _ : state)
            rawToText(d.rawPath, out);
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
    }
}

void runText(benchmark::State& state, Data& d)
{
    const QString out = d.dir.filePath("export.TXT");
    for (auto _ : state)
        d.text->Export(query, out, QString());
    if (QFile(out).size() < d.sessions * 30)
        state.SkipWithError("the file does not hold every session");
}

void runWorkbook(benchmark::State& state, Data& d)
{
    const QString out = d.dir.filePath("export.xlsx");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        d.workbook->Export(query, out, QStringLiteral("qvExport261226120000"));
    }
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// The text format's file and the plain read's: the same bytes, or the pair compares unlike work.
void checkSame(Data& d)
{
    const QString raw = d.dir.filePath("raw.txt"), text = d.dir.filePath("export.TXT");
    rawToText(d.rawPath, raw);
    d.text->Export(query, text, QString());
    const QByteArray h = digest(text);
    std::printf("text export of %d sessions: sha256 %s\n", d.sessions, h.toHex().constData());
    if (h != digest(raw))
        std::printf("warning: it differs from the plain read's (%s)\n", qPrintable(raw));
}

// The data file of `size` sessions, opened and checked when first asked for. The formats keep the
// session they were handed last, so one file is open at a time.
std::unique_ptr<Data> current;
Data& opened(const QString& source, int size)
{
    if (current && current->sessions == size)
        return *current;
    current.reset();
    if (!QFileInfo::exists(source)) {
        std::printf("writing %s ...\n", qPrintable(source));
        std::fflush(stdout);
        bench::generateSessions(source, size);
    }
    current = std::make_unique<Data>(source, size);
    checkSame(*current);
    return *current;
}

} // namespace

int main(int argc, char** argv)
{
    sys::holdLocalTimeZone(); // as the program holds it from its start
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The engine publishes its workbook format in a registry store of the run's own.
    QTemporaryDir registry;
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(registry.filePath("registry.sqlite")));
    const QString folder = bench::dataFolder();
    for (const QString& n : bench::sizes(QStringLiteral("300000"))) {
        const QString source = folder + QStringLiteral("/sessions-%1.dat").arg(n);
        using Run = void (*)(benchmark::State&, Data&);
        const std::pair<const char*, Run> runs[] = {
            {"RawSqliteToText/", runRaw}, {"ExportText/", runText}, {"ExportWorkbook/", runWorkbook}};
        for (auto [name, run] : runs) {
            // a worksheet holds 1,048,576 rows
            if (run == runWorkbook && n.toInt() >= 1048576)
                continue;
            benchmark::RegisterBenchmark((name + n.toStdString()).c_str(),
                                         [source, size = n.toInt(), run](benchmark::State& st) {
                                             try {
                                                 run(st, opened(source, size));
                                             } catch (const com::ComError& e) {
                                                 st.SkipWithError(e.what());
                                             }
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(n.toInt() >= 1000000 ? 1 : 3);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    current.reset();
    benchmark::Shutdown();
    return 0;
}
