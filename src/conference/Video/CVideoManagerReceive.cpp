// The video manager's receiving side: what other participants and the server send on the
// video session, by PDU type.
#include "Common/apppdu/CBrenAVCPduBase.h"
#include "Common/apppdu/CBrenAVCPduVideoData.h"
#include "Common/apppdu/CBrenAVCPduVideoFilterParam.h"
#include "Common/apppdu/CBrenAVCPduVideoParam.h"
#include "conference/Video/CVideoManager.h"
#include "conference/Video/VideoSizeTable.h"
#include "conference/rtppac/RTPHeader.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

// Decodes the raw bytes into a PDU and passes it to DispatchPdu. The reference is released at the
// end, so handlers must be done with the PDU when they return.
void CVideoManager::OnReceiveData(const CBrenSID& aSrcID, const CBrenSID&, DATA_Priority,
                                  unsigned int aDataFlag, unsigned int aLength,
                                  unsigned char* aData) {
    CBrenAVCPduBase* pdu = nullptr;
    // Starts as a failure so that null or empty input, which skips decoding, takes the error path
    // below.
    int result = RT_ERROR_FAILURE;
    if (aData && aLength) {
        CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aData), 0, aLength);
        result = CBrenAVCPduBase::DecodePDU(block, pdu);
    }
    if (result != RT_OK) {
        RT_ERROR_TRACE_THIS("CVideoManager::OnReceiveData, CBrenAVCPduBase::DecodePDU() fail. Len:"
                            << aLength << ". Flag:" << aDataFlag);
    } else {
        DispatchPdu(pdu, aSrcID);
    }
    if (pdu) pdu->ReleaseReference();
}

void CVideoManager::DispatchPdu(CBrenAVCPduBase* aPdu, const CBrenSID& aSource) {
    // A null PDU becomes type 0, which no case matches, so it ends in the default warning.
    const unsigned type = aPdu ? aPdu->GetType() : 0;
    switch (type) {
        case 14:
            RT_INFO_TRACE_THIS("CVideoManager::OnReceiveData, type(VIDEO_DATA).");
            HandleVideoData(static_cast<CBrenAVCPduVideoData*>(aPdu)->GetData());
            return;
        case 25: {
            CVideoCalls calls;
            {
                // Held while the handler checks m_serverNode and queues the sink call, then
                // released before calls.Run(), so the application is not called under this lock.
                Guard guard(m_mutex);
                HandleVideoParam(*static_cast<CBrenAVCPduVideoParam*>(aPdu), aSource, calls);
            }
            calls.Run();
            return;
        }
        case 26:
            HandleVideoFilterParam(*static_cast<CBrenAVCPduVideoFilterParam*>(aPdu));
            return;
        // These types are accepted and ignored without the warning that unknown types get.
        case 17:
        case 24:
        case 27:
        case 28:
        case 30:
        case 32:
        case 33:
            return;
        default:
            RT_WARNING_TRACE_THIS("CVideoManager::OnReceiveData, type(" << type
                                                                        << ") not support.");
            return;
    }
}

void CVideoManager::HandleVideoData(const CRtMessageBlock* aData) {
    if (!aData) return;
    // Joins a chained block into one contiguous buffer for the header parser. packet points into
    // bytes, so bytes must outlive the InsertPacket call.
    const CRtString bytes = aData->FlattenChained();
    if (bytes.empty()) return;
    const unsigned char* packet = reinterpret_cast<const unsigned char*>(bytes.data());
    // By the RTP layout, a 20-byte payload that declares 3 contributing sources needs 12 + 3 * 4 =
    // 24 header bytes, so it is dropped.
    const int length = static_cast<int>(bytes.size());
    // The sender's bytes: a payload that cannot hold the header it declares has no SSRC.
    if (length < RTPHeader::FIXED_HEADER_SIZE || RTPHeader::HeaderSizeOf(packet, length) > length) {
        RT_INFO_TRACE_THIS("CVideoManager::OnReceiveData, dropped a video payload of "
                           << length << " bytes, shorter than its RTP header");
        return;
    }
    RTPHeader header(const_cast<unsigned char*>(packet), length);
    // The SSRC is the sender's channel id, as SendVideoRtpPacket writes it, and selects the
    // decoder thread. A packet for a channel without a thread is dropped there.
    m_threads.InsertPacket(header.get_sync_source(), packet, length);
}

// While m_serverNode is still 0 a request is dropped whoever sent it. Drops return RT_OK too, so
// the result does not tell whether a sink call was queued.
int CVideoManager::HandleVideoParam(const CBrenAVCPduVideoParam& aPdu, const CBrenSID& aSource,
                                    CVideoCalls& aCalls) {
    RT_INFO_TRACE_THIS("CVideoManager::HandleVideoParam, [srcid|ssrcid|bset|bget]: "
                       << aPdu.GetSrcId() << " | " << aPdu.GetDestId() << " | " << aPdu.IsSet()
                       << " | " << aPdu.IsGet());
    // The size report makes the application reopen its camera: only the conference server
    // may ask for that.
    if (m_serverNode.GetBuffer() == 0 || aSource.GetNodeId() != m_serverNode) {
        RT_WARNING_TRACE_THIS(
            "CVideoManager::HandleVideoParam, dropped: not from the "
            "conference server, source="
            << aSource);
        return RT_OK;
    }
    if (aPdu.IsGet()) return RT_OK;
    const VideoSizeTable::Size size = VideoSizeTable::SizeOfCode(aPdu.GetSizeType());
    // The destination id names the channel whose size is reported. Channel and size are captured
    // by value because the lambda runs after this method has returned.
    const unsigned long channel = aPdu.GetDestId().GetBuffer();
    ToSink(aCalls, [channel, size](IVideoSink& aSink) {
        aSink.OnResolutionChanged(channel, size.width, size.height);
    });
    RT_INFO_TRACE_THIS("CVideoManager::HandleVideoParam, [size]: " << aPdu.GetSizeType());
    return RT_OK;
}
