#ifndef CSD_CLI_USER_H
#define CSD_CLI_USER_H

#include <cstdint>
#include <list>

#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "Common/sdcommon/CRetrieveItem.h"
#include "Common/sdcommon/CSDCliUserHosts.h"
#include "Common/sdcommon/CSDUser.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRqst.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRspn.h"
#include "Common/sdcommon/pdu/CSDNodeInfoUpdate.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtUtilTemplates.h"

// A link to another client of the same group, over which blocks are pulled directly instead
// of from the server. Outgoing links are made by the client group for a holder the server
// named; incoming ones by the service for an accepted connection, which then waits for the
// peer's authentication and joins the group it names. Also the base of the server link.
// Main thread only: the provider and the connection call back there; nothing is locked.
class CSDCliUser : public CSDUser, public IConnProviderSink, public IConnectionSink {
public:
    enum : int64_t {
        IDLE_TIMEOUT_MS = 240000,
        // An accepted connection that has not authenticated gets no longer than this.
        UNAUTHENTICATED_TIMEOUT_MS = 10000,
    };

    // Outgoing: the peer's node id and the client group.
    CSDCliUser(const CBrenSID& aSid, ISDCliUserGroup* aGroup);
    // Incoming: an accepted connection, before the peer has named its group.
    explicit CSDCliUser(IConnection* aConnection);
    ~CSDCliUser() override;

    int SendData(CSDPduBase* aPdu) override;
    int RetrieveaBlock(CRetrieveItem* aRetrieve) override;
    int CancelRetrieve(CRetrieveItem* aRetrieve) override;
    void Destory() override;
    void ClearBuffer(unsigned int aFileHandle, unsigned int aBlockID) override;

    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr* aPeer) override;
    void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) override;
    void OnDisconnect(int aReason, IConnection* aConn) override;
    void OnSend(IConnection* aConn) override;
    virtual int IsTimeout();
    virtual int Connect(const TransportAddress& aAddress);
    virtual int UpdateLocalNodeID();
    virtual int Authent();

    void InitRegulator(IConnection* aConnection);
    void SendHoldingRetrieves();
    int HandleNodeAuthRqst(CSDNodeAuthRqst& aRqst);
    int HandleNodeAuthRspn(CSDNodeAuthRspn& aRspn);
    int HandleNodeInfoUpdate(CSDNodeInfoUpdate& aUpdate);

    ISDCliUserGroup* GetCliGroup() const { return m_cligroup; }
    size_t GetHeldRetrieveCount() const { return m_retrieves.size(); }

    // Connections come from the process's provider unless a test gives another.
    static void SetConnProvider(IConnProvider* aProvider);

protected:
    // Decodes a copy, so that what arrived stays whole for whoever reads it next.
    template <class Pdu>
    static int DecodeCopy(CRtMessageBlock& aData, Pdu& aPdu) {
        CRtMessageBlock* copy = aData.DuplicateChained();
        if (!copy) return RT_ERROR_OUT_OF_MEMORY;
        int ret = aPdu.Decode(*copy);
        copy->DestroyChained();
        return ret;
    }
    static IConnProvider* Provider();
    void ReleaseCliGroup();
    // Held retrieves leave once their block is complete or another member is asked for it,
    // so that the list stays as long as what this link is really fetching.
    void PruneHeldRetrieves();
    // Whether a node id can be let into the group as a peer: one of the group's server's
    // nodes, and neither this node, the server nor a member already there.
    int IsAcceptablePeerID(const CBrenSID& aId) const;

    // The service that counted this link; it hears the end of it too.
    ISDCliUserService* m_service;
    int64_t m_created;
    int64_t m_lastActive;
    ISDCliUserGroup* m_cligroup;
    // The counted reference m_cligroup stands for.
    CRtAutoPtr<CSDGroup> m_cligroupRef;
    std::list<CRtAutoPtr<CRetrieveItem>> m_retrieves;
    // The connection the regulator sends on, closed when the link ends.
    CRtAutoPtr<IConnection> m_connection;
    bool m_incoming;
    // The real remote host of an accepted connection; it keys the peer, not what it claims.
    CRtString m_remoteHost;
};

#endif
