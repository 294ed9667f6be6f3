#ifndef CGC_CLIENT_PDU_CONF_PING_RQST_H
#define CGC_CLIENT_PDU_CONF_PING_RQST_H

#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/BrenSessionCommon/CConfDetailInfo.h"
#include "Common/GcClientPdu/CGcPduBase.h"
#include "util/h/RtString.h"

// The conference ping: asks a controller which conference server to join. It carries the
// conference description with its password in the clear, as the controller needs it, so the
// PDU is never logged. The wire order differs from the constructor's: description, user,
// user area, role word, server type, main conference server id.
class CGcClientPduConfPingRqst : public CGcPduBase {
public:
    enum { PDU_TYPE = 10111 };
    enum : unsigned int { ROLE_HOST = 0x80000000u };

    CGcClientPduConfPingRqst();
    CGcClientPduConfPingRqst(unsigned short aServerType, const CConfDetailInfo& aConference,
                             const CCmUserID& aUser, const CRtString& aUserArea, unsigned int aRole,
                             unsigned int aMainConfServerID);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CConfDetailInfo& GetConfDetailInfo() const { return m_conference; }
    const CCmUserID& GetUserID() const { return m_user; }
    const CRtString& GetUserArea() const { return m_userArea; }
    unsigned int GetRole() const { return m_role; }
    // Non-zero for the host.
    unsigned int IsHost() const { return m_role & ROLE_HOST; }
    unsigned short GetServerType() const { return m_serverType; }
    unsigned int GetMainConferenceServerID() const { return m_mainConfServerID; }

private:
    CConfDetailInfo m_conference;
    CCmUserID m_user;
    CRtString m_userArea;
    unsigned int m_role;
    unsigned short m_serverType;
    unsigned int m_mainConfServerID;
};

#endif
