#ifndef RT_SERVER_LIST_T_H
#define RT_SERVER_LIST_T_H

#include <memory>

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtUtilTemplates.h"

// The server connections of one framing acceptor by 16-bit channel number, so that a client that
// reconnects on its channel finds its connection again. Channel 0 is never handed out. The table
// is made on the first AddServer: acceptors whose connections never reconnect keep it empty.
//
// Lives on the network thread with its acceptor.
template <class ServerType>
class ServerListT {
public:
    // One slot per 16-bit channel number: the counter hands out 65535 too, so a table of
    // 0xFFFF slots would be overrun by it.
    enum { kChannels = 0x10000 };

    ServerListT() : m_wLastChannel(0) {}

    // Every connection still listed is told that its acceptor is gone.
    virtual ~ServerListT() {
        if (!m_pTable) return;
        for (unsigned channel = 0; channel < kChannels; ++channel) {
            CRtAutoPtr<ServerType> server(m_pTable[channel]);
            if (!server.Get()) continue;
            m_pTable[channel] = nullptr;
            server->OnDisconnect(RT_ERROR_NETWORK_CONNECTION_CLOSED, server->GetLowerTransport());
        }
    }

    unsigned short ChannelCalculator() {
        m_wLastChannel = m_wLastChannel == 0xFFFF ? 1 : m_wLastChannel + 1;
        return m_wLastChannel;
    }

    // The channel the server got, or 0 when every channel is taken.
    unsigned short AddServer(ServerType* aServer) {
        if (!m_pTable) m_pTable.reset(new CRtAutoPtr<ServerType>[kChannels]);
        unsigned short first = ChannelCalculator();
        unsigned short channel = first;
        while (m_pTable[channel].Get()) {
            channel = ChannelCalculator();
            if (channel == first) {
                RT_WARNING_TRACE_THIS("ServerListT::AddServer server list full!");
                return 0;
            }
        }
        m_pTable[channel] = aServer;
        RT_INFO_TRACE_THIS("ServerListT::AddServer channel=" << channel);
        return channel;
    }

    CRtAutoPtr<ServerType> GetServer(unsigned short aChannel) const {
        if (!m_pTable) return CRtAutoPtr<ServerType>();
        return m_pTable[aChannel];
    }

    void RemoveServer(unsigned short aChannel) {
        if (aChannel == 0 || !m_pTable || !m_pTable[aChannel].Get()) return;
        RT_INFO_TRACE_THIS("ServerListT::RemoveServer channel="
                           << aChannel << " trpt=" << (const void*)m_pTable[aChannel].Get());
        m_pTable[aChannel] = nullptr;
    }

private:
    std::unique_ptr<CRtAutoPtr<ServerType>[]> m_pTable;
    unsigned short m_wLastChannel;

    ServerListT(const ServerListT&) = delete;
    ServerListT& operator=(const ServerListT&) = delete;
};

#endif
