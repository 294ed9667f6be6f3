#ifndef RT_PEER_LIMITS_H
#define RT_PEER_LIMITS_H

// Bounds on what remote peers can make the listeners of this process hold, read once from the
// [PEER_LIMITS] section of "conf/brvk.ini"; a missing, zero or unreadable value takes the
// default. Each default leaves room for what legitimate peers send (a 32 MiB shared-data block,
// a 30 s reconnect wait, a 180 s idle loss), so only a peer that holds things back meets it.
struct RtPeerLimits {
    // RUDP_MAX_HALF_OPEN: reliable UDP connections of one acceptor waiting for their connect
    // request; a new sync beyond it closes the oldest.
    unsigned rudpMaxHalfOpen;
    // RUDP_MAX_SILENT: open reliable UDP connections of one acceptor that have sent nothing since
    // their handshake; a new one beyond it closes the oldest.
    unsigned rudpMaxSilent;
    // PARTIAL_BYTES: bytes of partly received frames and HTTP messages across all connections
    // of the process; the connection that holds the most is closed to make room.
    unsigned partialBytes;
    // NO_PROGRESS_SECONDS: how long a partly received frame or head may go without a byte.
    unsigned noProgressSeconds;
    // RLBTCP_MAX_WAITING: reliable TCP connections of one server waiting for their client's
    // return; beyond it the one that has waited longest is closed.
    unsigned rlbTcpMaxWaiting;
    // SD_MAX_UNAUTHENTICATED: links on the shared-data peer port that have not authenticated
    // yet; a new one beyond it closes the one that has waited longest.
    unsigned sdMaxUnauthenticated;
};

const RtPeerLimits& RtGetPeerLimits();

#endif
