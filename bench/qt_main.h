// main() of the benchmarks that need a QApplication (the window and its widgets): on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#define VELK_QT_BENCHMARK_MAIN()                                                                 \
  int main(int argc, char** argv) {                                                              \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                                \
    benchmark::Initialize(&argc, argv);                                                          \
    benchmark::RunSpecifiedBenchmarks();                                                         \
    benchmark::Shutdown();                                                                       \
    return 0;                                                                                    \
  }
