/*
 * Connects the video part of a conference to its session, the application's sink and the sending
 * machinery. Attach opens the session, builds the capture channel and sender thread and asks for
 * enrolment; OnEnrollConfirm records the answer, and Detach or a refusal leads to TearDown.
 * Outgoing packets go from the capture channel to the sender thread, which hands them back to this
 * object. Channels, kept resources, session and sink are guarded by m_mutex, while the capture
 * channel and the sender thread have a mutex each. Sink calls decided under m_mutex are collected
 * in a CVideoCalls and run after it is released.
 */
#include "conference/Video/CVideoManager.h"

#include <new>

#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "conference/H264Encode/CaptureChannel.h"
#include "conference/Video/CVideoEncoderThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/BrenFlagWord.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

namespace {

// Reduces an id to its node part, so two ids with the same node count as equal in the comparisons
// below.
unsigned NodeOf(unsigned aId) { return CBrenSID(aId).GetNodeId().GetBuffer(); }

bool IsNodeIdEqual(unsigned aFirst, unsigned aSecond) { return NodeOf(aFirst) == NodeOf(aSecond); }

}  // namespace

CVideoManager::CVideoManager()
    : m_pSink(nullptr),
      m_pSession(nullptr),
      m_enrolState(kNotEnrolled),
      m_pResForSyncVideo(nullptr),
      m_pResForLiveVideo(nullptr),
      m_pResForSendTo323(nullptr),
      m_record(false),
      m_localPaused(false),
      m_width(0),
      m_height(0),
      m_frameRate(0),
      m_paused(false),
      m_reinitialise(false),
      m_sending(false),
      m_pCapture(nullptr),
      m_pEncoderThread(nullptr) {
    RT_INFO_TRACE_THIS("CVideoManager::CVideoManager");
}

CVideoManager::~CVideoManager() {
    RT_INFO_TRACE_THIS("CVideoManager::~CVideoManager");
    {
        Guard guard(m_mutex);
        // Cleared before TearDown, so that threads still finishing find neither a sink nor a
        // session to call through these members.
        m_pSink = nullptr;
        m_pSession = nullptr;
    }
    m_sending = false;
    TearDown();
}

// --- component --------------------------------------------------------------------------

void CVideoManager::SetUserInfo(const CBrenRosterInfo& aInfo) {
    Guard guard(m_mutex);
    m_ownUser = aInfo;
}

void CVideoManager::BeginRecord(bool aStart) {
    Guard guard(m_mutex);
    m_record = aStart;
}

void CVideoManager::SetSink(IVideoSink* aSink) {
    CVideoCalls calls;
    {
        Guard guard(m_mutex);
        m_pSink = aSink;
        // The calls that closing produces are only collected here; they run after the lock is
        // released, when a callee may enter this object again.
        if (!aSink) CloseAllVideo(calls);
    }
    calls.Run();
}

IVideoSink* CVideoManager::GetSink() {
    Guard guard(m_mutex);
    return m_pSink;
}

int CVideoManager::Attach(ISessionClient* aSession) {
    CBrenSID own;
    {
        Guard guard(m_mutex);
        RT_INFO_TRACE_THIS("CVideoManager::Attach , m_Session = "
                           << static_cast<const void*>(m_pSession)
                           << " , pSession = " << static_cast<const void*>(aSession));
        m_pSession = aSession;
        own = m_ownUser.GetUserId();
    }
    // A null session has already replaced the old one by now; the error only says that no
    // enrolment was started.
    if (!aSession) return RT_ERROR_NULL_POINTER;
    aSession->OpenWith(this);
    CreateSendingMachinery();
    {
        // Before the request, so that an answer given at once is not overwritten.
        Guard guard(m_mutex);
        m_enrolState = kEnrolRequested;
    }
    // RT_OK below means only that the request was made; OnEnrollConfirm brings the outcome.
    aSession->Enroll(0, nullptr, CSessRosterInfo(own, 0, CRtString()), kEnrollFlag);
    return RT_OK;
}

int CVideoManager::Detach(int aReason) {
    RT_INFO_TRACE_THIS("CVideoManager::Detach , reason = " << aReason);
    ISessionClient* session = nullptr;
    {
        Guard guard(m_mutex);
        session = m_pSession;
        // Taken out under the lock, so a second Detach, such as one made by OnDetach while the
        // session is being detached, finds null and leaves the session alone.
        m_pSession = nullptr;
    }
    if (session) {
        // This reference keeps the session alive until both calls below are done.
        CRtAutoPtr<ISessionClient> held(session);
        session->Detach(aReason);
        session->OpenWith(nullptr);
    }
    TearDown();
    return RT_OK;
}

void CVideoManager::OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aServerID,
                                    const CBrenSID&) {
    RT_INFO_TRACE_THIS("CVideoManager::OnEnrollConfirm , reason = " << aResult);
    if (aResult != RT_OK) {
        {
            Guard guard(m_mutex);
            m_enrolState = kNotEnrolled;
        }
        // Detach takes m_mutex itself and calls the session, so it runs after the block above has
        // released the lock.
        Detach(aResult);
        return;
    }
    CVideoCalls calls;
    {
        Guard guard(m_mutex);
        // The id confirmed by the session replaces the one Attach sent, and the local-owner tests
        // below compare against it.
        m_ownUser.SetUserId(aUserID);
        m_serverNode = aServerID.GetNodeId();
        m_enrolState = kEnrolled;
        ToSink(calls, [](IVideoSink& aSink) { aSink.OnEnrollCompleted(); });
    }
    calls.Run();
}

void CVideoManager::OnDetach(int aReason) {
    RT_INFO_TRACE_THIS("CVideoManager::OnDetach , reason = " << aReason);
    {
        Guard guard(m_mutex);
        m_enrolState = kNotEnrolled;
    }
    Detach(0);
}

void CVideoManager::CreateSendingMachinery() {
    CVideoEncoderThread* thread = nullptr;
    {
        Guard guard(m_encoderThreadMutex);
        if (!m_pEncoderThread) {
            m_pEncoderThread = new (std::nothrow) CVideoEncoderThread(0, this);
            if (m_pEncoderThread && RT_FAILED(m_pEncoderThread->NewThread()))
                RT_ERROR_TRACE_THIS("CVideoManager::Attach, the sender thread did not start");
        }
        // Copied out so that the two mutexes are taken one after the other and never nested here.
        thread = m_pEncoderThread;
    }
    Guard guard(m_captureMutex);
    // The capture channel delivers its packets to the sender thread, so it is made second and only
    // if that thread object exists. A repeated Attach reuses what is there.
    if (thread && !m_pCapture) {
        m_pCapture = new (std::nothrow) CaptureChannel(thread);
        if (m_pCapture) m_pCapture->Init();
    }
}

void CVideoManager::TearDown() {
    RT_INFO_TRACE_THIS("CVideoManager::Destroy");
    {
        Guard guard(m_mutex);
        // Pointers obtained from FindChannel end here, so they may be used only while m_mutex
        // stays held.
        for (auto& entry : m_channels) delete entry.second;
        m_channels.clear();
        m_subscribers.clear();
    }
    // Set before the wait and the capture lock, so that new frames are turned away while the last
    // one finishes.
    m_paused = true;
    bool running = false;
    {
        Guard guard(m_captureMutex);
        running = m_pCapture != nullptr;
    }
    // A frame already past the paused test finishes under the capture lock; the pause lets
    // the sender thread empty its queue into the session first.
    if (running) CRtThreadManager::SleepMs(100);
    {
        Guard guard(m_captureMutex);
        if (m_pCapture) {
            // The sink goes first, so nothing that releasing the encoder might emit reaches the
            // sender thread. The whole channel goes before that thread, because it points to it.
            m_pCapture->SetSink(nullptr);
            m_pCapture->ReleaseEncoder();
            delete m_pCapture;
            m_pCapture = nullptr;
        }
    }
    {
        Guard guard(m_encoderThreadMutex);
        if (m_pEncoderThread) {
            // Stop has to precede Join, or the loop would go on waiting for packets and Join would
            // not return. The sender thread calls back into this object, so m_mutex must not be
            // held here: a callback that needs it would block the join.
            m_pEncoderThread->Stop();
            m_pEncoderThread->Join();
            m_pEncoderThread->Destory(0);
            m_pEncoderThread = nullptr;
        }
    }
    m_threads.KillAllThread();
    {
        Guard guard(m_mutex);
        delete m_pResForSyncVideo;
        delete m_pResForLiveVideo;
        delete m_pResForSendTo323;
        // Nulled under the same lock as the deletes, so KeptResource and the sync predicates see
        // either a live resource or none.
        m_pResForSyncVideo = m_pResForLiveVideo = m_pResForSendTo323 = nullptr;
    }
    RT_INFO_TRACE_THIS("CVideoManager::Destroy end");
}

CRtAutoPtr<ISessionClient> CVideoManager::Session() {
    Guard guard(m_mutex);
    // The reference is taken under the lock, so a Detach on another thread cannot release the
    // session between reading the pointer and holding it. Without a session the result is empty.
    return CRtAutoPtr<ISessionClient>(m_pSession);
}

// --- queries ----------------------------------------------------------------------------

bool CVideoManager::IsLocalChannelPause(unsigned long aChannelID) {
    Guard guard(m_mutex);
    auto it = m_channels.find(CBrenSID(static_cast<unsigned>(aChannelID)));
    // An unknown channel, or an entry without an object, counts as not paused.
    return it != m_channels.end() && it->second && BrenIsFlagSet(it->second->m_value, kPaused) != 0;
}

bool CVideoManager::HasUserEnrolled() {
    Guard guard(m_mutex);
    if (!m_pSession) {
        RT_WARNING_TRACE_THIS("CVideoManager::::HasUserEnrolled. pSession is NULL.");
        return false;
    }
    // The state alone is not enough: it counts only while a session is attached, which is why the
    // null test comes first.
    return m_enrolState == kEnrolled;
}

bool CVideoManager::ChannelWord(unsigned long aChannelID, uint32_t& aWord) {
    Guard guard(m_mutex);
    auto it = m_channels.find(CBrenSID(static_cast<unsigned>(aChannelID)));
    // On failure aWord keeps the caller's value, so the result has to be tested before the word is
    // used.
    if (it == m_channels.end() || !it->second) return false;
    aWord = it->second->m_value;
    return true;
}

unsigned long CVideoManager::LocalChannelID() {
    Guard guard(m_mutex);
    return m_localChannelId.GetBuffer();
}

size_t CVideoManager::SubscriberCount() {
    Guard guard(m_mutex);
    return m_subscribers.size();
}

unsigned CVideoManager::EnrolmentState() {
    Guard guard(m_mutex);
    return m_enrolState;
}

bool CVideoManager::KeptResource(unsigned aType, CBrenResource& aCopy) {
    Guard guard(m_mutex);
    const CBrenResource* kept = aType == kResourceSendTo323   ? m_pResForSendTo323
                                : aType == kResourceVideoSync ? m_pResForSyncVideo
                                : aType == kResourceLiveVideo ? m_pResForLiveVideo
                                                              : nullptr;
    // An unknown type ends here like a resource that is not kept, with aCopy untouched. The caller
    // gets a copy because TearDown may delete the original once the lock is released.
    if (!kept) return false;
    aCopy = *kept;
    return true;
}

// --- predicates -------------------------------------------------------------------------

bool CVideoManager::IsLocalId(unsigned aId) const {
    // Like the other predicates here it takes no lock, so the caller must hold m_mutex.
    return IsNodeIdEqual(m_ownUser.GetUserId().GetBuffer(), aId);
}

bool CVideoManager::IsLocalChannel(unsigned aChannelID) const {
    auto it = m_channels.find(CBrenSID(aChannelID));
    // Ownership is judged by the owner's node, not by the channel id; a channel missing from the
    // map is not local.
    return it != m_channels.end() && it->second && IsLocalId(it->second->m_ownerId.GetBuffer());
}

bool CVideoManager::IsVideoSyncbySelf() const {
    return m_pResForSyncVideo && IsLocalId(m_pResForSyncVideo->m_ownerId);
}

bool CVideoManager::IsVideoSync() const {
    // Asks only whether synchronising is switched on, whoever owns the resource; IsVideoSyncbySelf
    // asks only about the owner.
    return m_pResForSyncVideo && BrenIsFlagSet(m_pResForSyncVideo->GetValue(), kSyncOnBit) != 0;
}

bool CVideoManager::IsVideoNeedSync(const CBrenChannel& aChannel) const {
    // The resource must be ours in either case. With its on bit clear, a channel flagged
    // kMustSubscribe still gives true and one without the flag gives false; with the bit set, both
    // give true.
    return IsVideoSyncbySelf() &&
           (IsVideoSync() || BrenIsFlagSet(aChannel.m_value, kMustSubscribe) != 0);
}

bool CVideoManager::HasMustSubedChannel() const {
    for (const auto& entry : m_channels)
        if (entry.second && BrenIsFlagSet(entry.second->m_value, kMustSubscribe)) return true;
    return false;
}

bool CVideoManager::IsSendTo323Local() const {
    // The resource's value is a channel id, so this is true only when that channel is in the map
    // and its owner is on the local node.
    return m_pResForSendTo323 && IsLocalChannel(m_pResForSendTo323->GetValue());
}

CBrenChannel* CVideoManager::FindChannel(unsigned aChannelID) {
    RT_INFO_TRACE_THIS("CVideoManager::FindChannel ChannelID:" << aChannelID);
    auto it = m_channels.find(CBrenSID(aChannelID));
    // A null entry is treated like a missing one, so a non-null result can be used without a
    // further test.
    if (it != m_channels.end() && it->second) return it->second;
    RT_INFO_TRACE_THIS("CVideoManager::FindChannel Find Channel Failure ChannelID:" << aChannelID);
    return nullptr;
}

void CVideoManager::ToSink(CVideoCalls& aCalls, std::function<void(IVideoSink&)> aCall) {
    // The sink is read now, under the caller's lock, and not when the call runs: a SetSink in
    // between does not redirect calls already collected.
    AddSinkCall(aCalls, m_pSink, std::move(aCall));
}

void CVideoManager::AddSinkCall(CVideoCalls& aCalls, IVideoSink* aSink,
                                std::function<void(IVideoSink&)> aCall) {
    // Without a sink the call is dropped and not kept for a later one.
    if (!aSink) return;
    // Both captures are copies, since the call runs after this method has returned. The sink
    // object itself is not owned and has to live until Run is done.
    aCalls.Add([aSink, aCall] { aCall(*aSink); });
}
