#ifndef CBREN_SVR_SESSION_CREATE_RQST_PDU_H
#define CBREN_SVR_SESSION_CREATE_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenResource.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CBrenSvrRecordArrayT.h"
#include "Common/BrenSessionCommon/CSessionKey.h"

// The request to create a session: the key (id first), a text carried unchanged, then the
// session's resources. The text comes before the resources on the wire although the value
// constructor takes it last. A sender's resource array is borrowed; a decoded one is owned.
class CBrenSvrSessionCreateRqstPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 120 };

    CBrenSvrSessionCreateRqstPdu();
    CBrenSvrSessionCreateRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 const CSessionKey& aSessionKey, unsigned short aCount,
                                 const CBrenResource* aResources, const CRtString& aText);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CSessionKey& GetSessionKey() const { return m_sessionKey; }
    const CRtString& GetText() const { return m_text; }
    unsigned short GetNumResource() const { return m_resources.GetCount(); }
    const CBrenResource* GetResources() const { return m_resources.Get(); }

private:
    CSessionKey m_sessionKey;
    CRtString m_text;
    CBrenSvrRecordArrayT<CBrenResource> m_resources;
};

#endif
