// Where the coders' C checks end when one fails: a line on standard error, then abort, as
// upstream does. A check fails only on a fault in the coders' own use, never on input.
#include <cstdio>
#include <cstdlib>

extern "C" [[noreturn]] void rtc_FatalMessage(const char* file, int line, const char* msg);

extern "C" void rtc_FatalMessage(const char* file, int line, const char* msg) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, msg);
    std::abort();
}
