// The video manager's sending side: the gate on the local camera's frames, the encoder's size
// kept in step with them, and every packet the sender thread hands back wrapped for the
// session.
#include "Common/apppdu/CBrenAVCPduVideoData.h"
#include "conference/H264Encode/CaptureChannel.h"
#include "conference/Video/CVideoManager.h"
#include "conference/rtppac/RTPPacket.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

// Turns a packet's priority into an index for SessionFlagOf. Priority 0 gives 3 and then session
// flag 9; priority 2 gives 2 and then 10; an unknown priority gives 4 and then 8.
int CVideoManager::VideoDataFlagOf(int aPriority) {
    switch (aPriority) {
        case 0:
            return 3;
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 0;
        default:
            return 4;
    }
}

// An index outside 0 to 4 falls back to 7, the same flag as index 0, so the table is not read out
// of bounds.
unsigned CVideoManager::SessionFlagOf(int aVideoDataFlag) {
    static const unsigned kFlags[] = {7, 6, 10, 9, 8};
    return aVideoDataFlag >= 0 && aVideoDataFlag <= 4 ? kFlags[aVideoDataFlag] : 7;
}

// Records the size and opens the gate, but leaves the encoder alone: m_reinitialise makes the next
// accepted frame set it up in SendMyVideoData.
void CVideoManager::InitializeMyVideo(int aWidth, int aHeight, int aFrameRate) {
    RT_INFO_TRACE_THIS("CVideoManager::InitializeMyVideo , width = "
                       << aWidth << " , height = " << aHeight << " , fps = " << aFrameRate);
    m_width = aWidth;
    m_height = aHeight;
    m_frameRate = aFrameRate;
    m_paused = false;
    m_reinitialise = true;
}

void CVideoManager::OpenMyVideo() {
    RT_INFO_TRACE_THIS("CVideoManager::OpenMyVideo");
    m_paused = false;
    m_reinitialise = true;
}

void CVideoManager::CloseMyVideo() {
    RT_INFO_TRACE_THIS("CVideoManager::CloseMyVideo");
    // Set before waiting for the lock, so new frames are turned away at once while a frame being
    // encoded finishes.
    m_paused = true;
    Guard guard(m_captureMutex);
    if (m_pCapture) m_pCapture->ReleaseEncoder();
}

// Takes m_mutex itself, so it must not be called by code that already relies on holding
// m_captureMutex first.
bool CVideoManager::SendTo323Switch() {
    Guard guard(m_mutex);
    return IsSendTo323Local();
}

// Gate for camera frames. Raw pictures are checked and encoded; hardware-encoded streams need just
// a non-empty buffer and go straight to packetizing.
void CVideoManager::SendMyVideoData(const unsigned char* aData, int aLength, bool aKeyFrame,
                                    int aWidth, int aHeight, bool aIsHardEncode) {
    if (m_paused) return;
    if (!aIsHardEncode) {
        // Widened before multiplying, since 70000 x 70000 = 4,900,000,000 does not fit a 32-bit
        // int. For 640x480 the plane check below needs 460,800 bytes.
        if (static_cast<long long>(aWidth) * aHeight > kMaxRawPixels) return;
        // The encoder reads all three planes of the picture.
        const long long needed = static_cast<long long>(aWidth) * aHeight * 3 / 2;
        if (!aData || aWidth <= 0 || aHeight <= 0 || aLength < needed) {
            RT_WARNING_TRACE_THIS("CVideoManager::SendMyVideoData, refused a frame of "
                                  << aLength << " bytes for " << aWidth << "x" << aHeight);
            return;
        }
    } else if (!aData || aLength <= 0) {
        RT_WARNING_TRACE_THIS("CVideoManager::SendMyVideoData, refused an empty stream");
        return;
    }
    // Asked before m_captureMutex is taken, so m_mutex and m_captureMutex are not nested here.
    const bool sendTo323 = SendTo323Switch();
    Guard guard(m_captureMutex);
    if (!m_pCapture) return;
    // Covers a requested restart and a change of picture size. Storing the new size afterwards
    // lets following frames of that size skip the setup.
    if (m_reinitialise || aWidth != m_width || aHeight != m_height) {
        RT_INFO_TRACE_THIS((sendTo323 ? "11" : "22")
                           << "CVideoManager::SendMyVideoData IsLocalChannel, width=" << aWidth
                           << ",height=" << aHeight);
        m_pCapture->InitializeEncoder(aWidth, aHeight, kEncoderFrameRate, 0, sendTo323 ? 1 : 0);
        m_reinitialise = false;
        m_width = aWidth;
        m_height = aHeight;
    }
    RT_INFO_TRACE_THIS("CVideoManager::SendMyVideoData isHardEncode=" << (aIsHardEncode ? 1 : 0));
    if (aIsHardEncode)
        m_pCapture->OnH264StreamPacketAndSend(aData, aLength, aKeyFrame, aWidth, aHeight);
    else
        m_pCapture->OnH264EncodeFrame(aData, aWidth, aHeight);
}

// Switches the encoder to a new size at once instead of on the next frame; an unchanged size costs
// nothing.
void CVideoManager::EXchange(int aWidth, int aHeight) {
    if (aWidth == m_width && aHeight == m_height) return;
    m_width = aWidth;
    m_height = aHeight;
    const bool sendTo323 = SendTo323Switch();
    Guard guard(m_captureMutex);
    if (!m_pCapture) return;
    m_pCapture->ReleaseEncoder();
    m_pCapture->InitializeEncoder(aWidth, aHeight, kEncoderFrameRate, 0, sendTo323 ? 1 : 0);
}

// Queued by AddResource and run without m_mutex. The encoder is set up again with the gateway
// argument 1 if the channel is local, and the sink is told after the capture lock is released.
// Without a capture object the sink is not told.
void CVideoManager::ReinitialiseForGateway(IVideoSink* aSink, bool aLocal, unsigned aChannel) {
    {
        Guard guard(m_captureMutex);
        if (!m_pCapture) return;
        if (aLocal) m_pCapture->InitializeEncoder(m_width, m_height, kEncoderFrameRate, 0, 1);
    }
    if (!aSink) return;
    if (aLocal) {
        aSink->OnSendMyVideoTo323(1);
    } else {
        RT_INFO_TRACE_THIS("32 AVComponent: CVideoComponent::AddResource not local channel");
        aSink->OnSendTo323Channel(aChannel, 1);
    }
}

void CVideoManager::SendVideoRtpPacket(const void* aData, int aLength,
                                       SCALABILITY_PRIORITY aPriority) {
    RTPPacket copy(static_cast<const unsigned char*>(aData), aLength);
    if (!copy.header.get_buffer()) return;
    CBrenSID local;
    {
        Guard guard(m_mutex);
        // Copied under the lock, which is released before the packet is encoded and sent.
        local = m_localChannelId;
    }
    // The receiving side uses this SSRC to find the decoder thread, so it has to be set before the
    // packet goes out.
    copy.header.set_sync_source(local.GetBuffer());
    SendPacket(local, VideoDataFlagOf(aPriority), copy.header.get_buffer(),
               copy.header.get_packet_size());
}

void CVideoManager::SendPacket(const CBrenSID& aDestination, int aVideoDataFlag, const void* aData,
                               int aLength) {
    CRtMessageBlock payload(static_cast<unsigned>(aLength), static_cast<const char*>(aData), 0,
                            static_cast<unsigned>(aLength));
    CBrenAVCPduVideoData pdu(payload);
    CRtMessageBlock encoded(pdu.GetLength());
    if (pdu.Encode(encoded) != RT_OK) {
        RT_WARNING_TRACE_THIS("CVideoManager::SendPacket Block Encode failed.");
        return;
    }
    // SendData takes one pointer and one length, so a chained block is joined first.
    CRtString bytes = encoded.FlattenChained();
    CRtAutoPtr<ISessionClient> session = Session();
    if (!session.Get()) return;
    if (session->SendData(aDestination, DP_HIGH, SessionFlagOf(aVideoDataFlag),
                          static_cast<unsigned>(bytes.size()),
                          reinterpret_cast<unsigned char*>(&bytes[0])) != RT_OK)
        RT_ERROR_TRACE_THIS("CVideoManager::SendComponentData, send data failed.");
}
