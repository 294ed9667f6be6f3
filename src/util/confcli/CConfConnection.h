#ifndef C_CONF_CONNECTION_H
#define C_CONF_CONNECTION_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "Common/connmgr/IConnection.h"
#include "util/confcli/CPackageQueue.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

class CConference;

// One connection of a conference: queues outgoing blocks by priority, stops while the
// connection refuses data and resumes on OnSend, and hands received blocks and the loss of
// the connection to the conference. Lives on the thread that delivers its connection's
// callbacks (the conference's for the command connection); nothing in it is locked.
class CConfConnection : public IConnectionSink, public CRtReferenceControlT<CRtMutexThread> {
public:
    enum { kQueues = 4, kSendBufferMax = 8192 };

    CConfConnection(CConference* aConference, IConnection* aConn, int aIsReliable);
    ~CConfConnection() override;

    // Data flags 6 to 16 go to the transport at once and are refused (10015) while it is
    // blocked; every other block is queued and 0 returned.
    int SendData(CRtMessageBlock& aData, DATA_Priority aPriority, unsigned int aFlag);
    int SetOption(unsigned int aOption, void* aValue);
    int GetOption(unsigned int aOption, void* aValue);
    virtual void Destory();

    void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) override;
    void OnDisconnect(int aReason, IConnection* aConn) override;
    void OnSend(IConnection* aConn) override;

    int CanSend() const { return m_canSend; }
    size_t QueuedBlocks(unsigned aPriority) const { return m_sendQueues[aPriority].Size(); }

protected:
    void Destory_i();
    void SendData_i();
    int SendAppData(CRtMessageBlock& aData);
    int SendBufData(CRtMessageBlock& aData);

    CRtAutoPtr<CConference> m_conference;
    CRtAutoPtr<IConnection> m_connection;
    CPackageQueue m_sendQueues[kQueues];
    int m_canSend;
    int m_isDatagram;
    int m_isReliable;
};

#endif
