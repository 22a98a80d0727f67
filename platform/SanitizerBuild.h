// Whether this build runs under AddressSanitizer (the sanitizer build of the test suite):
// the block pools then hand every block to the heap, so a use of a freed node is reported,
// and code that tunes glibc's own heap stands aside, since the heap is the sanitizer's.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define WZH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WZH_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef WZH_ADDRESS_SANITIZER
constexpr bool AddressSanitizerBuild = true;
#else
constexpr bool AddressSanitizerBuild = false;
#endif
