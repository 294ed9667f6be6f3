#ifndef ISP_PING_SERVERS_INFO_H
#define ISP_PING_SERVERS_INFO_H

#include <vector>

#include "Common/GcClientPdu/PingServerInfo.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// An internet provider's name and its ping servers, as a controller lists them. Wire: the name,
// a u32 count, then each server's two strings.
class IspPingServersInfo {
public:
    int Encode(CRtMessageBlock& aBlock) const;
    // Appends the servers read to those already held, one by one and nothing reserved for the
    // count: a count the data cannot back stops at the first server that falls short,
    // RT_ERROR_FAILURE.
    int Decode(CRtMessageBlock& aBlock);
    unsigned int GetLength() const;

    CRtString m_strIspName;
    std::vector<PingServerInfo> m_servers;
};

#endif
