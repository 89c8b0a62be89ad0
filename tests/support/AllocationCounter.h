#pragma once
// Counts every heap allocation of the binary it is linked into (AllocationCounter.cpp replaces
// operator new), for tests and benchmarks that pin down "no allocation per call".
namespace testing_support {

// Allocations so far; read it before and after the code under test.
long long AllocationCount();
// False under the sanitizers, which bring operators of their own: the count then stays 0.
bool AllocationsCounted();

}  // namespace testing_support
