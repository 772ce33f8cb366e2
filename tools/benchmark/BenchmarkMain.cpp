// Entry point of zevra-benchmark; every other file in this folder only registers benchmarks.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
