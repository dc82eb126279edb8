#pragma once
// The GL driver keeps some allocations for the life of the process and frees them in no way we can
// reach; under the leak checker, what it allocates while a context is made is not counted.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define HV_LEAK_CHECKER 1
#endif
#endif

class DriverAllocations {
public:
#ifdef HV_LEAK_CHECKER
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    DriverAllocations() = default;
    ~DriverAllocations() {} // NOLINT(modernize-use-equals-default): a scope guard, not a plain value
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};
