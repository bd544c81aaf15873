// Another running program on a data folder, for the tests of what it stops: opens the data file
// of the folder given through the program's own open routine, runs the SQL given after it (a
// write of that program), says "abierto" on its standard output and keeps the file open until its
// standard input ends. When the file does not open it says "error: " and why, and ends with 1.
#include "db/DataFile.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <carpeta de datos> [SQL]\n", argv[0]);
        return 2;
    }
    auto opened = tarvi::db::OpenDataFile(argv[1]);
    if (!opened.db) {
        std::printf("error: %s\n", opened.message.c_str());
        return 1;
    }
    if (argc > 2 && !opened.db->exec(argv[2])) {
        std::printf("error: %s\n", opened.db->lastError().c_str());
        return 1;
    }
    std::printf("abierto\n");
    std::fflush(stdout);
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
