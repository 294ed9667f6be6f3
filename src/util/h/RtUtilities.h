#ifndef RT_UTILITIES_H
#define RT_UTILITIES_H

#include <cstdint>

// Small free helpers of the framework; any thread may call them.

// The last occurrence of pattern in text, ignoring ASCII case; NULL when either is NULL or
// empty or the pattern does not occur.
char* rt_strcaserstr(char* text, const char* pattern);

// The first IPv4 address the host's own name resolves to, in network byte order; 0 when the
// name cannot be resolved.
uint32_t RtGetLocalIP();

// Sleeps the given milliseconds (taken as unsigned), resuming after interrupting signals.
void Sleep(int milliseconds);

// Wall-clock milliseconds since 1970 (it jumps when the clock is set).
int64_t GetTickCountEx();

#endif
