#ifndef RT_RUDP_TEST_PAIR_H
#define RT_RUDP_TEST_PAIR_H

#include <atomic>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "support/ConnTestDoubles.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/BitStream.h"
#include "util/network/RtCnRudp.h"
#include "util/network/RtCnRudpPacketPool.h"
#include "util/network/RtRudpFlowControl.h"
#include "util/network/RtRudpPacket.h"
#include "util/network/RtRudpPacketCoder.h"

// Two reliable UDP connections joined by an in-memory wire on the network thread, with the
// clock in the test's hand: datagrams wait on the wire until the test moves them, losing,
// repeating or reordering some on the way if it asks to. Everything here runs on the network
// thread (nettest::OnNetwork).
namespace rudptest {

// A lower transport that keeps every datagram sent through it; its last reference deletes it,
// which may come after the test's scope, when a connection's deferred delete runs.
class WireTransport : public IRtTransport {
public:
    uint32_t AddReference() override { return ++refs; }
    uint32_t ReleaseReference() override {
        const uint32_t left = --refs;
        if (left == 0) delete this;
        return left;
    }
    RtResult OpenWithSink(IRtTransportSink* aSink) override {
        sink = aSink;
        return RT_OK;
    }
    IRtTransportSink* GetSink() override { return sink; }
    RtResult SendData(CRtMessageBlock& aData, int, int aHandOver, DataPriority, int) override {
        if (failWith != RT_OK) return failWith;
        // A socket that fills up part way through a batch.
        if (takeBeforeFull == 0) return RT_ERROR_PARTIAL_DATA;
        if (takeBeforeFull > 0) --takeBeforeFull;
        sent.push_back(aData.FlattenChained());
        if (aHandOver) aData.DestroyChained();
        return RT_OK;
    }
    RtResult SetOption(unsigned int, void*) override { return RT_ERROR_INVALID_ARG; }
    RtResult GetOption(unsigned int aCommand, void* aArg) override {
        if (aCommand == RT_OPT_TRANSPORT_LOCAL_ADDR)
            *static_cast<CRtInetAddr*>(aArg) = local;
        else if (aCommand == RT_OPT_TRANSPORT_PEER_ADDR)
            *static_cast<CRtInetAddr*>(aArg) = peer;
        else
            return RT_ERROR_INVALID_ARG;
        return RT_OK;
    }
    RtResult Disconnect(int) override {
        ++disconnects;
        sink = nullptr;
        return RT_OK;
    }

    IRtTransportSink* sink = nullptr;
    std::deque<std::string> sent;
    RtResult failWith = RT_OK;
    int takeBeforeFull = -1;  // datagrams taken before the wire is full; -1 never full
    CRtInetAddr local;
    CRtInetAddr peer;
    std::atomic<int> refs{0};
    int disconnects = 0;
};

// The connection's user: every message as a string, OnSend and disconnects counted.
typedef RecordingTransportSink Sink;

// A connection that skips the handshake: open as soon as Open() is called, closed like the
// real ends are.
class Conn : public CRtRudpConn {
public:
    Conn(WireTransport* aLower, const char* aLocal, const char* aPeer) {
        aLower->local.Set(aLocal);
        aLower->peer.Set(aPeer);
        m_lowerTransport = aLower;
        aLower->OpenWithSink(this);
        m_addrLocal = aLower->local;
        m_addrPeer = aLower->peer;
    }
    void Open() { SetConnStatus(CS_HANDSHAKE_OK); }
    void SetStatusForTest(unsigned short aStatus) { SetConnStatus(aStatus); }

    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara) override {
        OnReceive_i(aData, aTrpt, aPara);
    }
    void OnDisconnect(int aReason, IRtTransport*) override {
        if (GetStatus() == STATUS_CLOSED) return;
        closedWith.push_back(aReason);
        const bool wasOpen = GetStatus() == CS_HANDSHAKE_OK;
        SetConnStatus(STATUS_CLOSED);
        if (wasOpen && m_pSink) m_pSink->OnDisconnect(aReason, this);
        Close_i();
        DropSelfReference();
    }
    void OnConnectIndication(int, IRtTransport*, IRtAcceptorConnectorId*) override {}

    std::vector<int> closedWith;
};

// Faults of the wire, drawn from a seeded generator.
struct Faults {
    double loss = 0;
    double duplicate = 0;
    double reorder = 0;  // a datagram swaps places with the one after it
};

// The two ends and the wire between them; the clock is fake and moves only when told.
class Pair {
public:
    explicit Pair(unsigned aSeed = 1) : rng(aSeed) {
        nettest::OnNetwork([this] {
            a = new Conn(wireA.Get(), "127.0.0.1:5001", "127.0.0.1:5002");
            b = new Conn(wireB.Get(), "127.0.0.1:5002", "127.0.0.1:5001");
            a->AddReference();
            b->AddReference();
            a->OpenWithSink(&sinkA);
            b->OpenWithSink(&sinkB);
            a->Open();
            b->Open();
        });
    }
    // Connections still open are closed; the deferred deletes then run on the network thread.
    ~Pair() {
        nettest::OnNetwork([this] {
            for (Conn* conn : {a, b}) {
                conn->Disconnect(0);
                conn->ReleaseReference();
            }
        });
        nettest::OnNetwork([] {});
    }

    long long Now() const { return clock.Now().GetTotalInUsec(); }
    void Advance(long long aUs) {
        clock.Advance(
            CRtTimeValue(static_cast<long>(aUs / 1000000), static_cast<int>(aUs % 1000000)));
    }

    // Moves what each end sent to the other, through the faults; returns the datagrams moved.
    int Deliver(const Faults& aFaults = Faults()) {
        return Move(*wireA.Get(), b, aFaults) + Move(*wireB.Get(), a, aFaults);
    }
    // One 30 ms send cycle of both ends, then delivery both ways.
    int Step(const Faults& aFaults = Faults(), long long aUs = 30000) {
        Advance(aUs);
        const long long now = Now();
        if (!a->IsReleased()) a->RunSendCycle(now);
        if (!b->IsReleased()) b->RunSendCycle(now);
        return Deliver(aFaults);
    }
    // Steps until nothing moves for a while or aMaxSteps are done.
    void Settle(const Faults& aFaults = Faults(), int aMaxSteps = 2000) {
        int quiet = 0;
        for (int i = 0; i < aMaxSteps && quiet < 20; ++i) quiet = Step(aFaults) ? 0 : quiet + 1;
    }

    FakeClock clock;
    std::mt19937 rng;
    CRtAutoPtr<WireTransport> wireA{new WireTransport};
    CRtAutoPtr<WireTransport> wireB{new WireTransport};
    Sink sinkA;
    Sink sinkB;
    Conn* a = nullptr;
    Conn* b = nullptr;

private:
    bool Chance(double aP) {
        return aP > 0 && std::uniform_real_distribution<double>(0, 1)(rng) < aP;
    }

    int Move(WireTransport& aFrom, Conn* aTo, const Faults& aFaults) {
        std::deque<std::string> batch;
        batch.swap(aFrom.sent);
        std::vector<std::string> arriving;
        for (std::string& datagram : batch) {
            if (Chance(aFaults.loss)) continue;
            arriving.push_back(datagram);
            if (Chance(aFaults.duplicate)) arriving.push_back(datagram);
        }
        for (size_t i = 0; i + 1 < arriving.size(); ++i)
            if (Chance(aFaults.reorder)) std::swap(arriving[i], arriving[i + 1]);
        for (const std::string& datagram : arriving) Inject(aTo, datagram);
        return static_cast<int>(batch.size());
    }

public:
    // One datagram into a connection as its lower transport would hand it over.
    static void Inject(Conn* aTo, const std::string& aDatagram) {
        if (aTo->IsReleased() || aTo->GetStatus() == CRtConnBase::STATUS_CLOSED) return;
        CRtMessageBlock block(static_cast<unsigned>(aDatagram.size()), aDatagram.data(), 0,
                              static_cast<unsigned>(aDatagram.size()));
        aTo->OnReceive(block, nullptr, nullptr);
    }
};

// The packets of one datagram as the peer would decode them; the acknowledgement section, if
// any, is skipped.
struct Decoded {
    bool hasAcks = false;
    std::vector<RtRudpPacket*> packets;
    ~Decoded() {
        for (RtRudpPacket* packet : packets) delete packet;
    }
};

inline void Decode(const std::string& aDatagram, Decoded& aOut) {
    BitStream in(reinterpret_cast<unsigned char*>(const_cast<char*>(aDatagram.data())),
                 static_cast<unsigned>(aDatagram.size()), false);
    in.Read(aOut.hasAcks);
    if (aOut.hasAcks) {
        RangeList<unsigned short> acks;
        if (!acks.Deserialize(&in)) return;
    }
    CRtRudpPacketCoder coder(nullptr);
    for (;;) {
        RtRudpPacket* packet = new RtRudpPacket;
        if (coder.CreateInternalPacketFromBitStream(&in, 0, packet) != RT_OK) {
            delete packet;
            return;
        }
        aOut.packets.push_back(packet);
    }
}

// The payloads of the data packets in the datagrams, in order.
inline std::vector<std::string> Payloads(const std::deque<std::string>& aDatagrams) {
    std::vector<std::string> payloads;
    for (const std::string& datagram : aDatagrams) {
        Decoded decoded;
        Decode(datagram, decoded);
        for (RtRudpPacket* packet : decoded.packets)
            if (packet->m_pData) payloads.push_back(packet->m_pData->FlattenChained());
    }
    return payloads;
}

// A datagram of the given packets, without acknowledgements.
inline std::string Encode(const std::vector<RtRudpPacket*>& aPackets) {
    BitStream out;
    out.Write0();
    CRtRudpPacketCoder coder(nullptr);
    for (const RtRudpPacket* packet : aPackets)
        coder.WriteToBitStreamFromInternalPacket(&out, packet);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetNumberOfBytesUsed());
}

// A datagram holding only the acknowledgement ranges given.
inline std::string EncodeAcks(const std::vector<std::pair<unsigned, unsigned>>& aRanges) {
    BitStream out;
    out.Write1();
    out.WriteCompressed(static_cast<unsigned short>(aRanges.size()));
    for (const auto& range : aRanges) {
        const bool single = range.first == range.second;
        out.Write(single);
        out.Write(static_cast<unsigned short>(range.first));
        if (!single) out.Write(static_cast<unsigned short>(range.second));
    }
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetNumberOfBytesUsed());
}

// A packet record with the given fields and payload; the caller owns it.
inline RtRudpPacket* MakePacket(unsigned char aType, int aReliability, unsigned short aNumber,
                                unsigned short aOrderingIndex, const std::string& aPayload,
                                unsigned char aChannel = 0) {
    RtRudpPacket* packet = new RtRudpPacket;
    packet->m_pduType = aType;
    packet->m_reliability = aReliability;
    packet->m_messageNumber = aNumber;
    packet->m_orderingIndex = aOrderingIndex;
    packet->m_orderingChannel = aChannel;
    if (!aPayload.empty()) {
        CRtMessageBlock block(static_cast<unsigned>(aPayload.size()), aPayload.data(), 0,
                              static_cast<unsigned>(aPayload.size()));
        packet->m_pData = block.DuplicateChained();
    }
    return packet;
}

inline CRtMessageBlock* Block(const std::string& aBytes) {
    CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(), 0,
                          static_cast<unsigned>(aBytes.size()));
    return block.DuplicateChained();
}

// A deterministic byte pattern of the given size.
inline std::string Bytes(size_t aSize, unsigned aSeed = 0) {
    std::string bytes(aSize, '\0');
    for (size_t i = 0; i < aSize; ++i)
        bytes[i] = static_cast<char>((i * 131 + aSeed * 7 + 1) & 0xFF);
    return bytes;
}

inline RtResult Send(Conn* aConn, const std::string& aBytes, int aReliability = 4,
                     int aPriority = 2, int aChannel = 0, int aResendLimit = -1) {
    CRtMessageBlock* data = Block(aBytes);
    RtResult rv = aConn->SendData(*data, static_cast<RtRudpReliability>(aReliability), aResendLimit,
                                  1, 0, static_cast<IRtTransport::DataPriority>(aPriority),
                                  static_cast<unsigned char>(aChannel));
    data->DestroyChained();
    return rv;
}

}  // namespace rudptest

#endif
