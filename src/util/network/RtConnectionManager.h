#ifndef RT_CONNECTION_MANAGER_H
#define RT_CONNECTION_MANAGER_H

#include <cstdint>

#include "util/h/RtConnectionInterface.h"

// The one factory of connectors and acceptors, by connection type word. On the network thread it
// builds the bottom layer (the connector wrapper, the TCP or UDP acceptor) and wraps it in a
// framing connector or acceptor for words with layers; on any other framework thread it hands
// out a thread proxy, which asks again from the network thread when first used. Every object
// handed out carries one reference for the caller.
//
// Stateless; any thread the thread manager knows may call it.
class CRtConnectionManager {
public:
    static CRtConnectionManager* Instance();
    static void CleanupInstance() {}

    // RT_OK, or: RT_ERROR_FAILURE for a word with layers that match no stack;
    // RT_ERROR_NOT_IMPLEMENTED for a stack that is not built yet; RT_ERROR_INVALID_ARG for a kind
    // that is not one; from a thread unknown to the thread manager RT_ERROR_FAILURE. Off the
    // network thread the word is judged only when the proxy is used.
    RtResult CreateConnectionClient(uint32_t aType, IRtConnector*& aConnector);
    RtResult CreateConnectionServer(uint32_t aType, IRtAcceptor*& aAcceptor);
    // A new, empty racing connector on the calling thread.
    RtResult CreateDetectionConnectionClient(IRtDetectionConnector*& aConnector);

    // Network thread.
    RtResult CreateConnectionClient_i(uint32_t aType, IRtConnector*& aConnector);
    RtResult CreateConnectionServer_i(uint32_t aType, IRtAcceptor*& aAcceptor);
    // The layers of a word with high bits; aType becomes the framing object's word.
    RtResult CreateCnConnectionClient(uint32_t& aType, IRtConnector*& aConnector);
    RtResult CreateCnConnectionServer(uint32_t& aType, IRtAcceptor*& aAcceptor);

private:
    // The builders of the framing stacks over a lower connector or acceptor; on failure the
    // lower object is released.
    static RtResult CreateRlbTcpConnector(IRtConnector* aLower, uint32_t aType,
                                          IRtConnector*& aConnector);
    static RtResult CreateRudpConnector(IRtConnector* aLower, uint32_t aType,
                                        IRtConnector*& aConnector);
    static RtResult CreateRlbTcpAcceptor(IRtAcceptor* aLower, uint32_t aType,
                                         IRtAcceptor*& aAcceptor);
    static RtResult CreateRudpAcceptor(IRtAcceptor* aLower, uint32_t aType,
                                       IRtAcceptor*& aAcceptor);
    static RtResult CreateDetectionConnector(IRtDetectionConnector*& aConnector);
};

#endif
