// Prints the rows of one query on a data file, fields joined by "|", for the end-to-end checks
// to see what the program stored after it ended. Opens the file read-only.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: qvDataQuery FILE SQL\n");
        return 2;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, argv[2], -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "qvDataQuery: %s\n", db ? sqlite3_errmsg(db) : "no database");
        sqlite3_close(db);
        return 1;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const auto* text = sqlite3_column_text(s, c);
            std::printf("%s%s", c ? "|" : "", text ? reinterpret_cast<const char*>(text) : "");
        }
        std::printf("\n");
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rc == SQLITE_DONE ? 0 : 1;
}
