#ifndef TEST_CONF_SERVER_PDU_H
#define TEST_CONF_SERVER_PDU_H

#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CConfDetailInfo.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "Common/BrenSessionCommon/CSessionKey.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"

// The conference-server side of the conference PDUs, for test servers: each Build function
// returns the bytes a server sends for one PDU, each Parse function reads what a client sent.
// A server's own identifier goes out as the source, the participant's node as the destination.
class TestConfServerPdu {
public:
    // Every byte of an encoded PDU, a payload chained behind it included.
    static CRtString Encode(const CBrenSvrPduBase& aPdu);
    // The factory's object for the bytes, null when they do not decode.
    static CRtAutoPtr<CBrenSvrPduBase> Decode(const CRtString& aBytes);
    // A client's request as a server reads it: the factory's object, or for the recording
    // requests (215, 217), which only servers read, their own class; null when they do not
    // decode.
    static CRtAutoPtr<CBrenSvrPduBase> DecodeRequest(const CRtString& aBytes);
    // The type word of received bytes, 0 when there is none.
    static unsigned short TypeOf(const CRtString& aBytes);

    static CRtString BuildJoinResponse(const CRtString& aConfID, int aResult, const CBrenSID& aNode,
                                       const CBrenSID& aServer, const CBrenSID& aTopServer,
                                       const std::vector<TransportAddress>& aDataAddresses);
    static CRtString BuildEnrollResponse(const CBrenSID& aServer, const CBrenSID& aNode,
                                         int aResult, unsigned int aEnrollFlag);
    static CRtString BuildLeaveResponse(const CBrenSID& aServer, const CBrenSID& aNode);
    // One update record per user, all with the same action.
    static CRtString BuildRosterUpdate(const CBrenSID& aServer, const CBrenSID& aNode,
                                       const std::vector<CBrenRosterInfo>& aUsers,
                                       CUpdateType aAction);
    static CRtString BuildSessionCreateResponse(const CBrenSID& aServer, const CBrenSID& aNode,
                                                const CSessionKey& aKey, int aResult);
    static CRtString BuildSessionEnrollResponse(const CBrenSID& aServer, const CBrenSID& aNode,
                                                const CSessionKey& aKey,
                                                const CBrenSID& aSessionUser, int aResult);
    static CRtString BuildBindDataChannelResponse(const CBrenSID& aServer, const CBrenSID& aNode,
                                                  int aResult);
    // Session data relayed from one participant to another.
    static CRtString BuildSessionData(const CBrenSID& aSrc, const CBrenSID& aDst,
                                      unsigned int aDataFlag, const CRtString& aPayload);

    static bool ParseJoinRequest(const CRtString& aBytes, CConfDetailInfo& aInfo);
    static bool ParseEnrollRequest(const CRtString& aBytes, CBrenRosterInfo& aRoster,
                                   unsigned int& aJoinFlag);
    static bool ParseSessionEnrollRequest(const CRtString& aBytes, CSessionKey& aKey,
                                          CSessRosterInfo& aEntry);
    // Session (209) or conference (115) application data, and compact audio.
    static bool ParseApplicationData(const CRtString& aBytes, CBrenSID& aSrc, CBrenSID& aDst,
                                     unsigned int& aDataFlag, CRtString& aPayload);
    static bool ParseAudio(const CRtString& aBytes, CBrenSID& aSrc, CRtString& aAudio);
};

#endif
