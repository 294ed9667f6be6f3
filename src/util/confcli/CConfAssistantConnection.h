#ifndef C_CONF_ASSISTANT_CONNECTION_H
#define C_CONF_ASSISTANT_CONNECTION_H

#include "util/confcli/CConfConnection.h"
#include "util/h/RtConnectionInterface.h"

// The data connection of a conference. Its construction moves the connection onto the
// network thread, where its sends, callbacks and teardown then run; its loss is posted to
// the conference's thread.
class CConfAssistantConnection : public CConfConnection {
public:
    CConfAssistantConnection(CConference* aConference, IConnection* aConn);
    ~CConfAssistantConnection() override;

    // Network thread.
    void Initialize_net(IRtTransport* aTransport);
    void Destory() override;
    void OnDisconnect(int aReason, IConnection* aConn) override;

private:
    void DestoryOnNet();
};

#endif
