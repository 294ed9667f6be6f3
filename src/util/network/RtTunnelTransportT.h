#ifndef RT_TUNNEL_TRANSPORT_T_H
#define RT_TUNNEL_TRANSPORT_T_H

#include "util/h/RtMessageBlock.h"
#include "util/h/RtReactor.h"
#include "util/h/RtString.h"

// The transport of a tunnel that a proxy opened: the socket of TransportType with the bytes that
// came behind the proxy's reply, which its user receives first, before anything the socket
// reads. They are delivered on a later turn of the reactor, never inside OpenWithSink.
//
// Lives on the network thread, like TransportType.
template <class TransportType>
class CRtTunnelTransportT : public TransportType {
public:
    CRtTunnelTransportT(IRtReactor* aReactor, const CRtString& aFirstData)
        : TransportType(aReactor), m_strFirstData(aFirstData) {}

    RtResult OpenWithSink(IRtTransportSink* aSink) override {
        bool first = this->m_pSink == nullptr;
        RtResult rv = TransportType::OpenWithSink(aSink);
        if (rv == RT_OK && first && !m_strFirstData.empty())
            this->m_pReactor->NotifyHandler(this, IRtEventHandler::READ_MASK);
        return rv;
    }

    int OnInput(int aFd) override {
        if (m_strFirstData.empty()) return TransportType::OnInput(aFd);
        CRtString data;
        data.swap(m_strFirstData);
        unsigned size = static_cast<unsigned>(data.size());
        CRtMessageBlock block(size, data.data(), CRtMessageBlock::EXTERNAL_DATA, size);
        if (this->m_pSink) this->m_pSink->OnReceive(block, this, nullptr);
        return 0;
    }

private:
    CRtString m_strFirstData;
};

#endif
