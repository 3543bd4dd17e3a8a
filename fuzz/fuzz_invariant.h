#pragma once
// A broken invariant must stop the fuzzer with the input that broke it; libFuzzer saves the
// input of any run that aborts. The message names the rule, so a crash log says what failed.

#include <cstdio>
#include <cstdlib>

namespace zek::fuzz {

[[noreturn]] inline void InvariantBroken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, condition);
    std::abort();
}

}  // namespace zek::fuzz

// A macro so that the message carries the condition's own text and place.
#define ZEK_FUZZ_REQUIRE(condition)                                          \
    do {                                                                     \
        if (!(condition)) ::zek::fuzz::InvariantBroken(#condition, __FILE__, __LINE__); \
    } while (false)
