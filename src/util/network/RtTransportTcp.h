#ifndef RT_TRANSPORT_TCP_H
#define RT_TRANSPORT_TCP_H

#include <chrono>

#include "util/framework/RtInetAddr.h"
#include "util/framework/RtSocketStream.h"
#include "util/network/RtNoProgressTimer.h"
#include "util/network/RtOldestFirstT.h"
#include "util/network/RtTransportBase.h"

// The transport over one connected TCP socket, made by the TCP acceptor and connectors, which
// put the socket in through GetPeer(). Sends whole chains with gathered writes in place; a
// socket that takes less answers RT_ERROR_PARTIAL_DATA and, once it drains, one OnSend.
//
// A connection its listener accepted is watched until the peer's first byte: one that stays
// silent closes at the no-progress time-out, and a listener short of handles closes its oldest
// silent one, so that sockets that never speak cannot hold the listener's handles for ever.
//
// Lives on the network thread; every call and callback happens there. All TCP transports share
// one receive buffer, one gather array and one buffer for small gathered writes, which that
// rule makes safe.
class CRtTransportTcp : public CRtTransportBase, public IRtNoProgressSink {
public:
    explicit CRtTransportTcp(IRtReactor* aReactor);
    ~CRtTransportTcp() override;

    // The socket, for the creator to open and connect, or to give an existing handle.
    CRtSocketStream& GetPeer() { return m_SocketStream; }

    // Accepted by aListener: watched until the peer's first byte.
    void WatchUntilFirstByte(const void* aListener);
    // Accepted connections of aListener whose peer has not sent a byte yet.
    static size_t GetSilentCount(const void* aListener);
    // Closes the one of them accepted first, as if its peer had gone; false for none.
    static bool CloseOldestSilent(const void* aListener);
    // Handles at the top of the reactor's range kept free for new connections.
    static int HandlesKeptFree(int aCapacity);

    int GetHandle() const override;
    int OnInput(int aFd) override;
    int OnOutput(int aFd) override;

    using IRtTransport::SendData;
    RtResult SendData(CRtMessageBlock& aData, int aSendNow, int aHandOver, DataPriority aPriority,
                      int aNeedAck) override;
    RtResult SetOption(unsigned int aCommand, void* aArg) override;
    RtResult GetOption(unsigned int aCommand, void* aArg) override;

    static constexpr unsigned kRecvBufferSize = 262144;
    static constexpr unsigned kMaxReadsPerInput = 16;
    static constexpr std::chrono::microseconds kInputTurnBudget{400};
    static constexpr unsigned kMaxIovPerWrite = 1024;
    // Up to this many bytes in several pieces are copied into one buffer for the write.
    static constexpr unsigned kMaxFlattenedWrite = 4096;
    // The least each socket buffer may hold; left to the kernel where it can grow beyond.
    static constexpr int kSocketBufferSize = 65535;

protected:
    RtResult Open_t() override;
    RtResult Close_t(int aReason) override;

private:
    // The chain from its read positions, 1024 pieces per write; sets m_bWouldBlock when the
    // socket took less. RT_OK with the bytes written, or RT_ERROR_NETWORK_SOCKET_ERROR after a hard
    // write error.
    RtResult WriteChain(const CRtMessageBlock& aData, unsigned& aWritten);
    // One write of the first aPieces entries of the shared gather array, aCovered bytes in all;
    // the socket call's answer.
    int WritePieces(unsigned aPieces, unsigned aCovered);
    RtResult GetPeerAddr(CRtInetAddr& aAddr) const;
    RtResult GetAlive(int& aAlive) const;
    void OnNoProgress() override;
    // The silent connection closes as if its peer had gone.
    void CloseSilent();

    CRtOldestFirstT<CRtTransportTcp>::Ticket m_silent;
    CRtNoProgressTimer m_FirstByte;

    CRtSocketStream m_SocketStream;
    int m_bWouldBlock;
    CRtInetAddr m_addrPeerOverride;
};

#endif
