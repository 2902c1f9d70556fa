#pragma once
// Counts calls of the global operator new in the benchmark executable, so that benchmarks can
// report heap allocations per iteration ("allocs" counter) for the no-allocation goals.

#include <cstdint>

namespace fieldops::bench {

/// Number of global operator new calls since the program started.
std::uint64_t AllocationCount();

}  // namespace fieldops::bench
