// The entry of the benchmarks that build forms or reports: a widget application first, on the
// offscreen platform unless one is chosen, with the program's own handling of freed memory.
#include "common/MemoryReuse.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    tarvi::KeepFreedMemoryForReuse();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
