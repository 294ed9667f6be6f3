/*
 * Writes and reads a provider name, a server count and that many pairs of strings, the count being
 * taken from the vector itself. Decode mirrors Encode's field order, and GetLength has to follow
 * any change to it.
 */
#include "Common/GcClientPdu/IspPingServersInfo.h"

#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"

int IspPingServersInfo::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << m_strIspName << static_cast<unsigned int>(m_servers.size());
    for (const PingServerInfo& server : m_servers)
        stream << server.m_strLabel << server.m_strAddress;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int IspPingServersInfo::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    unsigned int count = 0;
    stream >> m_strIspName >> count;
    for (unsigned int read = 0; stream.IsGood() && read < count; ++read) {
        PingServerInfo server;
        stream >> server.m_strLabel >> server.m_strAddress;
        // A server whose strings came up short is dropped before it is stored; the complete ones
        // read before it stay in m_servers.
        if (!stream.IsGood()) {
            RT_WARNING_TRACE_THIS("IspPingServersInfo::Decode, list shorter than its count, count="
                                  << count << ", read=" << read);
            break;
        }
        m_servers.push_back(server);
    }
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int IspPingServersInfo::GetLength() const {
    // The 4 is the u32 server count.
    unsigned int length = CRtByteStreamIntel::StringStreamLength(m_strIspName) + 4;
    for (const PingServerInfo& server : m_servers)
        length += CRtByteStreamIntel::StringStreamLength(server.m_strLabel) +
                  CRtByteStreamIntel::StringStreamLength(server.m_strAddress);
    return length;
}
