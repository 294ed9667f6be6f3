#ifndef RT_RUDP_ROUND_TRIP_H
#define RT_RUDP_ROUND_TRIP_H

#include <algorithm>

// The round-trip estimate of one reliable UDP connection, from samples in microseconds: a
// smoothed round trip and its mean deviation, weighted as TCP weighs them, the longest recent
// round trip of a packet that arrived late, and the two waits that follow from them. A loopback or
// LAN round trip is a fraction of a millisecond, so nothing here is rounded to milliseconds or
// floored at more than the wake-up jitter of the network thread.
//
// Lives on the network thread with its connection.
class CRtRudpRoundTrip {
public:
    // The estimate stays within these; a sample above the longest counts as the longest.
    static constexpr long long kMaxRoundTripUs = 1500000;
    // The resend time never falls below the first nor rises above the second. It is the wait
    // for a path gone silent, which the flow control looks at every 30 ms anyway; the floor
    // keeps a network thread busy with a burst for a few milliseconds, while acknowledgements
    // wait in its socket, from taking that for silence.
    static constexpr long long kMinResendUs = 10000;
    static constexpr long long kMaxResendUs = 2 * kMaxRoundTripUs;
    // Smoothed round trips for which a late packet's round trip holds the overtaken wait: at
    // least this many, at most twice. A fast path gives a hundred thousand samples a second, so
    // a memory counted in samples would forget the rare latest packets of a spread of delays
    // between two of them, while a path that reorders keeps bringing them. A path that only
    // loses brings no late packets, so its losses are not waited for any longer.
    static constexpr long long kLateMemoryRoundTrips = 4;

    CRtRudpRoundTrip() { Seed(100000); }

    // Takes aUs as the round trip before anything is measured: the deviation is half of it, as
    // with a first sample. The next sample replaces all three.
    void Seed(long long aUs);
    void AddSample(long long aUs);
    // The round trip of a packet that arrived although one sent after it was answered first,
    // taken at aNowUs: a path that reorders will bring others as late.
    void AddLateSample(long long aUs, long long aNowUs);

    long long GetSmoothedUs() const { return m_llSmoothedUs; }
    long long GetDeviationUs() const { return m_llDeviationUs; }
    // The longest late round trip of the last kLateMemoryRoundTrips smoothed round trips or
    // more; 0 while none came.
    long long GetLatePeakUs() const { return std::max(m_llLatePeakUs, m_llLastLatePeakUs); }
    // The shortest sample so far, the seed before any: an acknowledgement that comes sooner
    // after a send cannot answer that send.
    long long GetShortestUs() const { return m_llShortestUs; }
    // How long a packet waits for its acknowledgement before it is resent: a smoothed round
    // trip and the larger of another one and four deviations. Losses the acknowledgements show
    // go sooner (below); this wait is for those they cannot show, such as the last datagrams of
    // a burst, and must not fire for a round trip that a queue lengthened a little.
    long long GetResendTimeUs() const;
    // How long a packet that a later one overtook may still be on its way: the longer of the
    // recent late peak and a smoothed round trip with three deviations. A datagram overtaken by
    // no more than recent late ones were arrives within it, so it is not taken for lost; unlike
    // the resend time it has no floor, since the acknowledgement of the later packet shows the
    // path is moving. A long round trip that came in its order does not lengthen it: a path
    // that keeps its order (or a network thread that woke late, which delays every answer
    // alike) brings a packet's answer before those of packets sent after it, so there an
    // overtaken packet is lost, and every wait for it holds its room in the send buffer.
    long long GetOvertakenWaitUs() const;

private:
    long long m_llSmoothedUs;
    long long m_llDeviationUs;
    // The longest late round trip of the period that began at m_llLatePeriodStartUs, and of
    // the one before it.
    long long m_llLatePeakUs;
    long long m_llLastLatePeakUs;
    long long m_llLatePeriodStartUs;
    long long m_llShortestUs;
    bool m_bMeasured;
};

#endif
