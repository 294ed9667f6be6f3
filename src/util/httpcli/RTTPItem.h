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
    // Worker thread only. Opens the channel with this item as its sink. The channel calls back
    // through a borrowed pointer, so the open channel holds a reference to the item until it
    // is disconnected: the caller's releases never end an item the worker is still using.
    RtResult OpenChannel();
    // Any thread: closes the channel on the worker (here when there is none), which lets the
    // item go.
    void Abandon() override;
    void AddReceived(unsigned int aLength) { m_dwReceived += aLength; }

    // Each synchronous request waits for its own item, so a late answer to an earlier one can
    // never end a later wait.
    void SignalDone() { m_Done.Signal(); }
    RtResult WaitDone(CRtTimeValue* aLimit) { return m_Done.Wait(aLimit); }

private:
    void DisconnectChannel(int aReason);
    void CloseChannel() { DisconnectChannel(0); }

    CRtAutoPtr<IRtChannelHttpClient> m_pChannel;
    uint32_t m_dwReceived;
    bool m_bChannelHoldsItem;  // worker thread only
    CRtEventThread m_Done;
};

#endif
