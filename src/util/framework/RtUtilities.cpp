/*
 * Small helpers for text search, the host's address, sleeping and the time in milliseconds; they
 * share no state.
 */
#include "util/h/RtUtilities.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "util/h/RtDebug.h"
#include "util/h/RtTimeValue.h"

namespace {

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

// Finds the last match, ignoring the case of ASCII letters only. An empty pattern matches nothing,
// unlike with strstr.
char* rt_strcaserstr(char* text, const char* pattern) {
    if (!text || !pattern || !*text || !*pattern) return nullptr;
    size_t textLength = strlen(text);
    size_t patternLength = strlen(pattern);
    if (patternLength > textLength) return nullptr;
    // The test comes before the decrement, so offset 0 is tried and the unsigned index stops
    // there. Searching "abcABC" for "bc" starts at offset 4 and matches at once.
    for (size_t at = textLength - patternLength + 1; at-- > 0;) {
        if (EqualIgnoringCase(text + at, pattern, patternLength)) return text + at;
    }
    return nullptr;
}

uint32_t RtGetLocalIP() {
    char name[257];
    if (gethostname(name, sizeof(name) - 1) != 0) {
        RT_WARNING_TRACE("RtGetLocalIP, gethostname() failed! err=" << errno);
        return 0;
    }
    // A truncated host name may arrive without a terminator.
    name[sizeof(name) - 1] = '\0';

    addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rv = getaddrinfo(name, nullptr, &hints, &found);
    if (rv != 0 || !found) {
        RT_WARNING_TRACE("RtGetLocalIP, getaddrinfo() failed! host=" << name << " err=" << rv);
        return 0;
    }
    // The first IPv4 address found, left in network byte order.
    uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

void Sleep(int milliseconds) {
    unsigned int ms = static_cast<unsigned int>(milliseconds);
    timespec remaining;
    remaining.tv_sec = ms / 1000;
    remaining.tv_nsec = long(ms % 1000) * 1000000L;
    // An interrupted nanosleep stores the unslept time, so the loop resumes with the rest instead
    // of starting over.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

// Follows the wall clock, so a clock change can make a later value smaller.
int64_t GetTickCountEx() { return CRtTimeValue::GetTimeOfDay().GetTotalInMsec(); }
