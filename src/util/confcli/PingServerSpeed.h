#ifndef PING_SERVER_SPEED_H
#define PING_SERVER_SPEED_H

#include <cstdint>

#include "util/h/RtString.h"

// One measurement of a ping server: milliseconds from the connect to the first echo.
struct PingServerSpeed {
    CRtString m_strServerAddr;
    uint32_t m_dwSpeed = 0;
};

inline bool operator<(const PingServerSpeed& aLeft, const PingServerSpeed& aRight) {
    return aLeft.m_dwSpeed < aRight.m_dwSpeed;
}

// A speed equal to the threshold is not fast enough.
inline bool SpeedOk(uint32_t aSpeed, uint32_t aThreshold) { return aSpeed < aThreshold; }
inline bool SpeedNotOk(uint32_t aSpeed, uint32_t aThreshold) {
    return !SpeedOk(aSpeed, aThreshold);
}

#endif
