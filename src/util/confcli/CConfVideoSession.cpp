/*
 * Sends one component's video packets through per-channel buffers and keeps a copy of the last
 * package seen on each channel, so that breaks in the sequence are logged. A sent packet is
 * encoded, wrapped in a package, logged, pushed and drained in one call; what the connection
 * refuses stays queued until ResumeSend drains again. A received packet is wrapped only for the
 * loss log, then goes to the base class with its original arguments. A channel's buffer and last
 * package are dropped together, when the channel is deleted or when SessClearData empties
 * everything.
 */
#include "util/confcli/CConfVideoSession.h"

#include "util/confcli/CConference.h"
#include "util/confcli/CEncodedSessionData.h"
#include "util/confcli/ConfAssert.h"
#include "util/confcli/MediaBufferDrain.h"
#include "util/h/RtDebug.h"

namespace {
const char* const CONF_MODULE_VIDEO_SESSION = "../../../src/util/confcli/videosession";
typedef CRtMutexGuardT<CRtMutexThreadRecursive> StreamGuard;
}  // namespace

CConfVideoSession::CConfVideoSession(CConference& aConference, const CSessionKey& aKey)
    : CConfSession(aConference, aKey) {
    RT_INFO_TRACE_THIS("CConfVideoSession::CConfVideoSession, ");
}

CConfVideoSession::~CConfVideoSession() {
    RT_INFO_TRACE_THIS("CConfVideoSession::~CConfVideoSession, ");
}

// The base class is asked first, and only its RT_ERROR_NOT_IMPLEMENTED lets this class look at the
// option, so its own option number must stay one the base does not handle. The value is read
// through the pointer as an int: zero turns frame dropping off, any other value turns it on.
int CConfVideoSession::SetOption(unsigned int aOptType, void* aValue) {
    int rv = CConfSession::SetOption(aOptType, aValue);
    if (rv != RT_ERROR_NOT_IMPLEMENTED || aOptType != OPT_VIDEO_DROP_FRAME) return rv;
    CONF_ASSERT_RETURN(CONF_MODULE_VIDEO_SESSION, aValue, RT_ERROR_INVALID_ARG);
    m_videoBuffers.SetDropFrame(*static_cast<int*>(aValue) != 0);
    return RT_OK;
}

void CConfVideoSession::OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) {
    {
        // The inner block ends the lock before the base class passes the updates on to the
        // component's sink, which may call back into the session.
        StreamGuard guard(m_streamMutex);
        for (unsigned int i = 0; aUpdates && i < aCount; ++i) {
            const CUpdateChannel& update = aUpdates[i];
            // An unsubscribe leaves the channel in place: only its removal ends the stream.
            if (update.m_action != UPDATE_TYPE_DELETE ||
                update.m_channel.m_type != kVideoChannelType)
                continue;
            m_videoBuffers.DeleteBuffer(update.m_channel.m_channelId);
            // With the entry gone, a channel that comes back under the same id starts afresh: its
            // first package is stored without being compared to the old stream.
            m_lastPackages.erase(update.m_channel.m_channelId);
        }
    }
    CConfSession::OnChannelUpdate(aCount, aUpdates);
}

void CConfVideoSession::ResumeSend() {
    // The counted reference keeps the conference alive for the whole drain, even if the link is
    // cleared meanwhile.
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return;
    StreamGuard guard(m_streamMutex);
    m_videoBuffers.ForEachBuffer(
        [&](CVideoBuffer& aBuffer) { DrainMediaBuffer(aBuffer, *conference.Get()); });
}

void CConfVideoSession::OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID,
                                      DATA_Priority aPriority, unsigned int aDataFlag,
                                      unsigned int aLength, unsigned char* aData) {
    if (IsVideoFlag(aDataFlag) && aLength && aData) {
        CEncodedSessionData packet(aSrcID, aDstID, aPriority, aDataFlag, aLength, aData);
        // The bytes are the peer's: one too short to be a video packet is only delivered, so
        // that a peer cannot fill the log with the package's refusals.
        if (packet.IsWhole() &&
            packet.Block().GetChainedLength() >= CVideoPackage::MIN_PDU_LENGTH) {
            CVideoPackage* package =
                CVideoPackage::CreatePackage(aPriority, aDataFlag, packet.Block());
            // CreatePackage may refuse the bytes and return null, which both this call and the
            // delete accept. The log keeps a copy, so the package can be deleted at once.
            DumpVideoPackage(package, aDstID, 0);
            delete package;
        }
    }
    CConfSession::OnReceiveData(aSrcID, aDstID, aPriority, aDataFlag, aLength, aData);
}

void CConfVideoSession::SessClearData() {
    CConfSession::SessClearData();
    StreamGuard guard(m_streamMutex);
    m_videoBuffers.ClearBuffers();
    m_lastPackages.clear();
}

int CConfVideoSession::SessSenddData(const CBrenSID& aDestID, DATA_Priority aPriority,
                                     unsigned int aDataFlag, unsigned int aLength,
                                     unsigned char* aData) {
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    CEncodedSessionData packet(GetUserID(), aDestID, aPriority, aDataFlag, aLength, aData);
    if (!packet.IsWhole()) return packet.EncodeResult();
    // Other data skips the buffers and the caller gets the connection's own result; a video packet
    // that was pushed returns RT_OK even while it still waits.
    if (!IsVideoFlag(aDataFlag)) return conference->SendData(packet.Block(), aPriority, aDataFlag);

    // Held across push and drain because a received packet on another thread may be reading the
    // buffers for its log dump.
    StreamGuard guard(m_streamMutex);
    CVideoBuffer* curbuff = m_videoBuffers.GetBuffer(aDestID);
    CONF_ASSERT_RETURN(CONF_MODULE_VIDEO_SESSION, curbuff, RT_ERROR_OUT_OF_MEMORY);
    CVideoPackage* package = CVideoPackage::CreatePackage(aPriority, aDataFlag, packet.Block());
    CONF_ASSERT_RETURN(CONF_MODULE_VIDEO_SESSION, package, RT_ERROR_INVALID_ARG);
    // Before the push, which may delete the package.
    DumpVideoPackage_l(package, aDestID, 1);
    curbuff->Push(package);
    // A refused package waits at the front until the connection takes data again; the caller
    // carries on.
    DrainMediaBuffer(*curbuff, *conference.Get());
    return RT_OK;
}

void CConfVideoSession::DumpVideoPackage(CDataPackage* aPackage, const CBrenSID& aChannelID,
                                         int aIsSend) {
    StreamGuard guard(m_streamMutex);
    DumpVideoPackage_l(aPackage, aChannelID, aIsSend);
}

// The caller must hold m_streamMutex, since previous refers into the map until the copy at the
// end.
void CConfVideoSession::DumpVideoPackage_l(CDataPackage* aPackage, const CBrenSID& aChannelID,
                                           int aIsSend) {
    CVideoPackage* package = static_cast<CVideoPackage*>(aPackage);
    if (!package) return;
    auto found = m_lastPackages.find(aChannelID);
    if (found == m_lastPackages.end()) {
        m_lastPackages[aChannelID] = *package;
        return;
    }
    CVideoPackage& previous = found->second;
    // Not wrapped: after 65,535 no sequence is the expected one, so the wrap is logged too.
    const unsigned expected = static_cast<unsigned>(previous.GetSequence()) + 1;
    const unsigned sequence = package->GetSequence();
    const char* direction = aIsSend ? "send" : "recv";
    // With 41 as the last sequence, 42 passes silently, while 44, or 41 again, is logged as lost
    // data and 0 as a restart. After 65,535 the expected value is 65,536, so 0 lands in the
    // restart branch.
    if (sequence != expected) {
        if (sequence != 0) {
            RT_INFO_TRACE_THIS("CConfVideoSession::DumpVideoPackage, "
                               << direction << " channel=" << aChannelID.GetBuffer()
                               << " lost data: pre=" << previous.DumpInfo(false)
                               << ",cur=" << package->DumpInfo(false));
        } else {
            RT_INFO_TRACE_THIS(
                "CConfVideoSession::DumpVideoPackage, reorder sequence from zero! pre="
                << previous.GetSequence() << " channel=" << aChannelID.GetBuffer() << ", "
                << direction);
            RT_INFO_TRACE_THIS(
                "CConfVideoSession::DumpVideoPackage, video: " << m_videoBuffers.DumpInfo());
        }
    }
    // The newest arrival becomes the reference even when it is late. The order 41, 43, 42, 44
    // therefore logs three times: 43 against 42, 42 against 44 and 44 against 43.
    previous = *package;
}

size_t CConfVideoSession::KnownChannels() {
    StreamGuard guard(m_streamMutex);
    return m_lastPackages.size();
}

CRtString CConfVideoSession::DumpBuffers() {
    StreamGuard guard(m_streamMutex);
    return m_videoBuffers.DumpInfo();
}
