// Counts calls of every global allocation function while a CountedAllocations lives. The
// program that includes this replaces them all (CountingAllocator.cpp).
#pragma once

#include <atomic>

namespace orvtest {

extern std::atomic<bool> countingAllocations;
extern std::atomic<long> allocationCount;

class CountedAllocations {
public:
    CountedAllocations() {
        allocationCount = 0;
        countingAllocations = true;
    }
    ~CountedAllocations() { countingAllocations = false; }
    long count() const { return allocationCount.load(); }
};

}  // namespace orvtest
