#ifndef RTTP_ITEM_H
#define RTTP_ITEM_H

#include "util/h/RtConditionVariable.h"
#include "util/h/RtUtilTemplates.h"
#include "util/httpcli/RequestItem.h"
#include "util/network/RtChannelInterface.h"

// A site request carried over its own HTTP client channel. The channel and every callback live
// on the site client's worker thread; the caller's thread only makes the item and, for a
// synchronous request, waits on its own completion event.
class CRTTPItem : public CRequestItem, public IRtChannelSink {
public:
    CRTTPItem(const CRtString& aObjectName, CSiteClient& aSite, const CRtString& aHttpVerb,
              const CRtString& aHeader, const void* aOpt, unsigned int aOptLength);
    ~CRTTPItem() override;

    void Clear(int aAll) override;

    void OnConnect(int aReason, IRtChannel* aChannel) override;
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aChannel,
                   CRtTransportParameter* aParameter) override;
    void OnSend(IRtTransport* aChannel, CRtTransportParameter* aParameter) override;
    void OnDisconnect(int aReason, IRtTransport* aChannel) override;

    CRtAutoPtr<IRtChannelHttpClient>& Channel() { return m_pChannel; }
    void AddReceived(unsigned int aLength) { m_dwReceived += aLength; }

    // Each synchronous request waits for its own item, so a late answer to an earlier one can
    // never end a later wait.
    void SignalDone() { m_Done.Signal(); }
    RtResult WaitDone(CRtTimeValue* aLimit) { return m_Done.Wait(aLimit); }

protected:
    // The channel belongs to the worker thread: an item released elsewhere while its channel
    // is open is deleted there.
    void OnReferenceDestory() override;

private:
    void DisconnectChannel(int aReason);

    CRtAutoPtr<IRtChannelHttpClient> m_pChannel;
    uint32_t m_dwReceived;
    CRtEventThread m_Done;
};

#endif
