#ifndef RT_CONNECTOR_INTERNAL_H
#define RT_CONNECTOR_INTERNAL_H

class CRtInetAddr;

// Between an owner (the connector wrapper, or a proxy connector) and the inner connector that
// makes one kind of connection. The inner connector reports to its owner's
// OnConnectIndication(reason, transport, itself): RT_OK with the transport it gives up, or a
// failure with none.
class IRtConnectorInternal {
public:
    // 0 when the attempt has started and its outcome will be reported, -1 when it failed at
    // once. aAddrLocal, when given, is bound before connecting.
    virtual int Connect(const CRtInetAddr& aAddrPeer, CRtInetAddr* aAddrLocal) = 0;
    // Stops the attempt and releases what the connector holds; any state, any number of times.
    virtual int Close() = 0;
    virtual ~IRtConnectorInternal() {}
};

#endif
