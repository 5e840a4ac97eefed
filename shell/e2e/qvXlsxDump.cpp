// Prints what a workbook holds, for the end-to-end checks to see what an export wrote: with
// only the file, its sheet names one a line; with a sheet name, that sheet's rows, the cells
// joined by TAB. Reads the file with the spreadsheet driver's own reader.
#include "com/ComError.h"
#include "xlsx/XlsxReader.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: qvXlsxDump FILE [SHEET]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[1]);
    try {
        if (argc == 2) {
            for (const QString& name : xlsx::xlsxSheetNames(file))
                std::printf("%s\n", name.toUtf8().constData());
        } else {
            for (const QStringList& row : xlsx::readXlsxSheet(file, QString::fromLocal8Bit(argv[2])))
                std::printf("%s\n", row.join(QLatin1Char('\t')).toUtf8().constData());
        }
    } catch (const com::ComError& e) {
        std::fprintf(stderr, "qvXlsxDump: %s\n", e.description().toUtf8().constData());
        return 1;
    }
    return 0;
}
