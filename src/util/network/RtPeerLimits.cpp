/*
 * Loads the limits from the configuration on the first call of RtGetPeerLimits and returns the
 * same object from then on, so a later change to the settings has no effect in a running process.
 */
#include "util/network/RtPeerLimits.h"

#include "util/h/RtConfig.h"
#include "util/h/RtDebug.h"

namespace {

const char kSection[] = "PEER_LIMITS";

unsigned ReadOr(const char* aKey, unsigned aDefault) {
    int value = get_int_param(kSection, aKey);
    // Zero and negative values give the default too, so a limit cannot be turned off by setting it
    // to 0.
    return value > 0 ? static_cast<unsigned>(value) : aDefault;
}

RtPeerLimits Read() {
    RtPeerLimits limits;
    limits.rudpMaxHalfOpen = ReadOr("RUDP_MAX_HALF_OPEN", 128);
    limits.rudpMaxSilent = ReadOr("RUDP_MAX_SILENT", 1024);
    // 256u << 20 is 268435456 bytes, or 256 MiB.
    limits.partialBytes = ReadOr("PARTIAL_BYTES", 256u << 20);
    limits.noProgressSeconds = ReadOr("NO_PROGRESS_SECONDS", 60);
    limits.rlbTcpMaxWaiting = ReadOr("RLBTCP_MAX_WAITING", 1024);
    limits.sdMaxUnauthenticated = ReadOr("SD_MAX_UNAUTHENTICATED", 16);
    RT_INFO_TRACE("RtGetPeerLimits, half-open="
                  << limits.rudpMaxHalfOpen << " silent=" << limits.rudpMaxSilent
                  << " partial bytes=" << limits.partialBytes << " no-progress s="
                  << limits.noProgressSeconds << " waiting=" << limits.rlbTcpMaxWaiting
                  << " sd unauthenticated=" << limits.sdMaxUnauthenticated);
    return limits;
}

}  // namespace

const RtPeerLimits& RtGetPeerLimits() {
    // A local static is initialised once, even when several threads make the first call together.
    static const RtPeerLimits s_limits = Read();
    return s_limits;
}
