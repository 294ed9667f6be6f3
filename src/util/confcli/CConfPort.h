#ifndef C_CONF_PORT_H
#define C_CONF_PORT_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/connmgr/IConnection.h"
#include "util/confcli/CConfConnection.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

class CConference;

// The command and data connections of one conference, and the routing of outgoing blocks
// between them: data flag 3 goes on the data connection, everything else on the command
// connection. The slots change on the conference's thread; the data slot is also read by
// sends on the network thread, so it is read and changed under a lock and a send holds its
// own reference to the connection it uses.
class CConfPort : public CRtReferenceControlT<CRtMutexThread> {
public:
    enum { kLargeBlock = 10240 };

    explicit CConfPort(CConference& aConference);
    ~CConfPort() override;

    // bReliable non-zero: the command slot (null removes both connections); 0: the data slot.
    int SetConnection(IConnection* aConn, int aReliable);
    void Destory();
    void DestroyDataTransport();
    int SendData(CBrenSvrPduBase* aPdu, DATA_Priority aPriority, unsigned int aDataFlag);
    int SendData(CRtMessageBlock& aData, DATA_Priority aPriority, unsigned int aDataFlag);
    int GetOption(unsigned int aOption, void* aValue);
    int SetSendBW(unsigned int aBandwidth, int aCommand);
    int GetBW(unsigned int& aTotal, unsigned int& aData, int aIsRecv);

    CRtAutoPtr<CConfConnection> GetCommandConnection() const { return m_reliable_connection; }
    CRtAutoPtr<CConfConnection> GetDataConnection() const;

private:
    CConference& m_conference;  // not owned; outlives its port
    CRtAutoPtr<CConfConnection> m_reliable_connection;
    CRtAutoPtr<CConfConnection> m_assistant_connection RT_GUARDED_BY(m_dataMutex);
    mutable CRtMutexThread m_dataMutex;
};

#endif
