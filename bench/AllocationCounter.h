#pragma once
// Counts every heap allocation of the benchmark program: the global operator
// new and delete are replaced with counting ones over malloc and free.
// Include it from exactly one file of a program (each benchmark is one file).
//
// SetAllocationTrap(true) also calls AllocationInMeasuredFrame() at every
// allocation, so a debugger's breakpoint there shows where each one comes from.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<uint64_t> allocationCount{0};
inline std::atomic<bool> allocationTrap{false};
inline uint64_t Allocations() { return allocationCount.load(std::memory_order_relaxed); }
inline void SetAllocationTrap(bool on) { allocationTrap.store(on, std::memory_order_relaxed); }
}  // namespace bench

extern "C" __attribute__((noinline)) inline void AllocationInMeasuredFrame() { asm volatile(""); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (bench::allocationTrap.load(std::memory_order_relaxed)) AllocationInMeasuredFrame();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
