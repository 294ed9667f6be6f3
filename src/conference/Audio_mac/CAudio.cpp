/*
 * Joins the voice engine to the conference session: microphone packets go out through
 * OnSendPacket, and received ones pass from OnReceiveData to OnReceiveAudio and into one of three
 * play slots. Opening the microphone takes two steps: OpenAudio merely sends a floor request, and
 * the engine starts sending when a pass PDU comes back to HandlePassOrBackMicro. Attach must come
 * first, then the enrol confirmation, which supplies the user id stamped on packets, then the
 * channel updates, which supply the command channel. The session pointer is shared between threads
 * under m_sessionLock, so methods work on a counted copy from SessionForSending.
 */
#include "conference/Audio_mac/CAudio.h"

#include <cstring>

#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/BrenSessionCommon/CUpdateResource.h"
#include "Common/BrenSessionCommon/CUpdateSessRoster.h"
#include "Common/apppdu/CBrenAVCPduBase.h"
#include "Common/apppdu/CBrenAVCPduPassOrBackMicro.h"
#include "conference/Audio_mac/COnReceiveAudioDataEvent.h"
#include "conference/rtppac/IBrnAudioPkt.h"
#include "h/SDKInterfaces/tagComponetNode.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/BrenFlagWord.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"

namespace {

const char kAllUserChannel[] = "def_channel_alluser";
const char kAllChannel[] = "def_channel_all";
// Just the fixed part of an RTP header. Whatever follows these twelve bytes counts as payload on
// both the sending and the receiving path.
const int kRtpHeader = 12;
// The extra word between header and payload: two bytes hold the slot (top 4 bits) and payload
// length (low 12 bits), two more hold the level.
const int kWord = 4;
const RESOURCE_TYPE kVoipCodecResource = static_cast<RESOURCE_TYPE>(27);
const unsigned kFirstOpenDelaySeconds = 3;

// Reads two bytes in network order, so 0x20 0xA0 gives 0x20A0. The caller must already have
// checked that both bytes arrived.
unsigned Big16(const unsigned char* aAt) { return (aAt[0] << 8) | aAt[1]; }

// Reduces an identifier to its node form, the form used for roster keys and play slot owners.
// Looking up with an unreduced id could miss an entry that is there.
CBrenSID NodeOf(const CBrenSID& aId) { return aId.GetNodeId(); }

// Stays null if the factory sets nothing, which is why the engine pointer is tested before each
// use in this class.
IBVKVoiceEngine* NewEngine() {
    IBVKVoiceEngine* engine = nullptr;
    CreateBVKVoiceEngine(engine);
    return engine;
}

}  // namespace

CAudio::CAudio() : CAudio(NewEngine()) {}

// Takes ownership of the engine passed in: the destructor shuts it down and destroys it, so the
// caller must not. A null engine is accepted, and the device methods then return false or 0.
CAudio::CAudio(IBVKVoiceEngine* aEngine)
    : m_pEngine(aEngine),
      m_pSink(nullptr),
      m_pConfData(nullptr),
      m_pPacketiser(nullptr),
      m_pMainThread(nullptr),
      m_microStatus(kStatusHasDevice),
      m_confCodec(kSpeexPacketiser),
      m_pVoipCodec(nullptr),
      m_security(false),
      m_openPending(false),
      m_firstOpen(true),
      m_hostFirstRequest(0) {
    // A failure here is logged and construction carries on.
    int made = IBrnAudioPkt::CreateInstance(m_confCodec, m_pPacketiser);
    if (made != 0) RT_WARNING_TRACE_THIS("CAudio ,Audio Init failed, ret = " << made);
    CRtThreadManager* manager = CRtThreadManager::Instance();
    // The library's main thread, where the controller builds its components; a component built
    // on another framework thread (a test's conference thread) lives on that one instead.
    m_pMainThread = manager ? manager->GetThread(CRtThreadManager::TT_CURRENT) : nullptr;
    // A thread the framework doesn't know yields no current thread, so the main one is used.
    // Received audio is handled on whichever thread is picked here.
    if (!m_pMainThread && manager) m_pMainThread = manager->GetThread(CRtThreadManager::TT_MAIN);
    if (m_openTimer.IsScheduled()) m_openTimer.Cancel();
    if (m_pEngine && !m_pEngine->Init(this))
        RT_ERROR_TRACE_THIS("CAudio::CAudio, VoiceEngine init failed!");
    // The engine is initialised before its processing switches are set. The values logged below
    // are the results of these calls, not the states: AGC is asked to go off, whatever its result
    // prints.
    if (m_pEngine) {
        bool aec = m_pEngine->SetAudioProcessStatus(0, true);
        bool ns = m_pEngine->SetAudioProcessStatus(1, true);
        bool agc = m_pEngine->SetAudioProcessStatus(3, false);
        bool vad = m_pEngine->SetAudioProcessStatus(2, true);
        RT_INFO_TRACE_THIS("CAudio::CAudio, SetAudioProcess Return, AEC = "
                           << aec << " NS = " << ns << " AGC = " << agc << " VAD = " << vad);
    }
}

CAudio::~CAudio() {
    // The flag is shared with the audio events already posted to the queue, so it drops before
    // anything they might use is taken apart.
    m_pAlive->store(false);
    IBrnAudioPkt::DestoryInstance(m_pPacketiser);
    m_pPacketiser = nullptr;
    m_openPending = false;
    m_firstOpen = false;
    // The timer holds a pointer to this object, so it must not still be scheduled once the object
    // is gone.
    if (m_openTimer.IsScheduled()) m_openTimer.Cancel();
    ClearRoster();
    delete m_pVoipCodec;
    if (m_pEngine) {
        // UnInit comes before the destroy call, since the engine was given this object as its
        // callback in Init.
        m_pEngine->UnInit();
        DestroyBVKVoiceEngine(m_pEngine);
        m_pEngine = nullptr;
    }
}

// ---- IAudio ----------------------------------------------------------------------------------

int CAudio::OpenAudio(int aOpen) {
    CRtAutoPtr<ISessionClient> session = SessionForSending();
    // Until the session's command channel is known a request would go nowhere: it waits for
    // the channel, whose arrival asks again.
    if (!session.Get() || m_commandChannelId.GetBuffer() == 0) {
        // A later close cancels a waiting open: OpenAudio(1) then OpenAudio(0), both before the
        // channel is known, leave nothing pending, and no request goes out when it arrives.
        m_openPending = (aOpen == 1);
        return 0;
    }
    m_openPending = false;
    if ((m_ownRoster.GetRole() & kRoleHost) && m_firstOpen) {
        // The host's first request waits for the conference to settle; it asks with what the
        // caller asked for, so a host who chose a closed microphone keeps it closed.
        m_hostFirstRequest = aOpen;
        // One shot after three seconds. Clearing m_firstOpen afterwards makes this delay happen
        // once in the object's life; the host's later calls go straight to SendFloorRequest.
        m_openTimer.Schedule(this, CRtTimeValue(kFirstOpenDelaySeconds, 0), 1);
        m_firstOpen = false;
        return 0;
    }
    const CBrenSID& own = m_ownSessionEntry.GetUserId();
    return SendFloorRequest(NodeOf(own), own, aOpen,
                            "CAudioSession::PassOrBackMicro, Encode block failed.");
}

// Encodes one pass-or-back PDU and sends it on the command channel. Returns RT_ERROR_NULL_POINTER
// without a session, RT_ERROR_FAILURE if encoding fails, otherwise the result of SendData.
int CAudio::SendFloorRequest(const CBrenSID& aRequester, const CBrenSID& aTarget, int aOpen,
                             const char* aEncodeFailure) {
    CRtAutoPtr<ISessionClient> session = SessionForSending();
    if (!session.Get()) return RT_ERROR_NULL_POINTER;
    CBrenAVCPduPassOrBackMicro pdu(aRequester, aTarget, aOpen);
    CRtMessageBlock block(pdu.GetLength());
    if (pdu.Encode(block) != RT_OK) {
        RT_ERROR_TRACE_THIS(aEncodeFailure);
        return RT_ERROR_FAILURE;
    }
    // An encoded block may be a chain of pieces, while SendData wants one run of bytes. The string
    // must outlive the call, as the pointer passed leads into it.
    CRtString bytes = block.FlattenChained();
    return session->SendData(m_commandChannelId, DP_HIGH, kCommandDataFlag,
                             static_cast<unsigned int>(bytes.size()),
                             reinterpret_cast<unsigned char*>(&bytes[0]));
}

// Asks for the floor on behalf of another user, who must already be in the roster: the request
// carries the full id stored there. An unknown user gives RT_ERROR_FAILURE and nothing is sent.
int CAudio::SendPassOrBackMicroPdu(const CBrenSID& aUser, int aOpen) {
    RT_INFO_TRACE_THIS("CAudio::SendPassOrBackMicroPdu, request (" << aUser << ") open(" << aOpen
                                                                   << ")");
    CSessRosterInfo* entry = FindRosterInfo(NodeOf(aUser));
    if (!entry) return RT_ERROR_FAILURE;
    return SendFloorRequest(NodeOf(m_ownRoster.GetUserId()), entry->GetUserId(), aOpen,
                            "CAudio::SendPassOrBackMicroPdu, Encode block failed.");
}

void CAudio::OnTimer(CRtTimerWrapper* aTimer) {
    if (aTimer != &m_openTimer) return;
    m_openTimer.Cancel();
    // The session may have been detached during the three seconds, in which case the host's
    // request is dropped.
    if (!SessionForSending().Get()) return;
    const CBrenSID& own = m_ownSessionEntry.GetUserId();
    SendFloorRequest(NodeOf(own), own, m_hostFirstRequest,
                     "CAudioSession::PassOrBackMicro, Encode block failed.");
}

// Publishes a new status as an old and new pair. Without a session the stored status stays as it
// was, so a later call with the same value is still seen as a change and sent.
void CAudio::SetStatus(int aStatus) {
    CRtAutoPtr<ISessionClient> session = SessionForSending();
    const unsigned int status = static_cast<unsigned int>(aStatus);
    if (!session.Get() || status == m_ownRoster.GetStatus()) return;
    session->SetUseStatus(m_ownRoster.GetStatus(), status, NodeOf(m_ownRoster.GetUserId()),
                          m_sendChannel.m_channelId);
    // Stored after the send, because the call above still needs the old value.
    m_ownRoster.SetStatus(status);
}

void CAudio::SetConfData(IConfData* aConfData) { m_pConfData = aConfData; }

// The device calls pass straight to the engine and return false when there is none. In the volume
// calls below, the first argument picks the side: true for recording, false for playout.
bool CAudio::GetRecordDeviceNum(int& aCount) {
    return m_pEngine && m_pEngine->GetRecordDeviceNum(aCount);
}
bool CAudio::GetRecordDeviceName(int aIndex, char* aName) {
    return m_pEngine && aName && m_pEngine->GetRecordDeviceName(aIndex, aName);
}
bool CAudio::SetRecordDevice(int aIndex) { return m_pEngine && m_pEngine->SetRecordDevice(aIndex); }
bool CAudio::GetPlayoutDeviceNum(int& aCount) {
    return m_pEngine && m_pEngine->GetPlayoutDeviceNum(aCount);
}
bool CAudio::GetPlayoutDeviceName(int aIndex, char* aName) {
    return m_pEngine && aName && m_pEngine->GetPlayoutDeviceName(aIndex, aName);
}
bool CAudio::SetPlayoutDevice(int aIndex) {
    return m_pEngine && m_pEngine->SetPlayoutDevice(aIndex);
}
bool CAudio::SetPlayoutVolume(int aVolume) {
    return m_pEngine && m_pEngine->SetVolume(false, aVolume);
}
// A result of 0 can mean silence, no engine or a failed query; the caller can't tell these apart.
int CAudio::GetPlayoutVolume() {
    int volume = 0;
    if (!m_pEngine || !m_pEngine->GetVolume(false, volume)) return 0;
    return volume;
}
bool CAudio::SetRecordVolume(int aVolume) {
    return m_pEngine && m_pEngine->SetVolume(true, aVolume);
}
int CAudio::GetRecordVolume() {
    int volume = 0;
    if (!m_pEngine || !m_pEngine->GetVolume(true, volume)) return 0;
    return volume;
}

void CAudio::SetSink(IAudioSink* aSink) { m_pSink = aSink; }

// ---- the component and its session -----------------------------------------------------------

int CAudio::GetComponentType() { return COMPONENT_TYPE_AUDIO; }

// Replaces the role, status and id together. The role decides whether OpenAudio delays the first
// request, and the status is what SetStatus compares against.
void CAudio::SetUserInfo(const CBrenRosterInfo& aInfo) { m_ownRoster = aInfo; }

int CAudio::Attach(ISessionClient* aSession) {
    RT_INFO_TRACE_THIS("CAudio::Attach");
    if (!aSession) return RT_ERROR_NULL_POINTER;
    {
        CRtMutexGuardT<CRtMutexThread> lock(m_sessionLock);
        m_session = aSession;
    }
    // The callback is registered before enrolling, so that the confirmation has somewhere to
    // arrive. Neither call is made under the lock, as the session may call back into methods that
    // take it.
    aSession->OpenWith(this);
    CSessRosterInfo own(m_ownSessionEntry.GetUserId(), 0, CRtString());
    aSession->Enroll(0, nullptr, own, kEnrollFlag);
    return 0;
}

// Lets go of the session and destroys the engine's play channels. It can be called repeatedly: a
// second call finds no session and slots already at -1.
int CAudio::Detach(int aReason) {
    RT_INFO_TRACE_THIS("CAudio::Detach enter.");
    CRtAutoPtr<ISessionClient> session;
    {
        CRtMutexGuardT<CRtMutexThread> lock(m_sessionLock);
        // The pointer is moved out under the lock and used after it is released. If the session
        // answers with OnDetach, the nested Detach finds m_session null and does not detach twice.
        session = m_session;
        m_session = nullptr;
    }
    if (session.Get()) {
        session->Detach(aReason);
        session->OpenWith(nullptr);
    }
    for (CPlayChannel& slot : m_playChannels) {
        if (slot.m_channelId == -1) continue;
        // Playback stops before its channel is destroyed, and the slot goes back to -1 so that
        // GetPlayChannel will create a new channel next time.
        if (slot.m_playing && m_pEngine) m_pEngine->StopPlay(slot.m_channelId);
        slot.m_playing = false;
        if (m_pEngine) m_pEngine->DestroyPlayChannel(slot.m_channelId);
        slot.m_channelId = -1;
        slot.m_user = CBrenSID();
    }
    return 0;
}

// The returned pointer holds its own reference, so the session stays alive for the caller even if
// another thread runs Detach meanwhile. Callers must test it for null.
CRtAutoPtr<ISessionClient> CAudio::SessionForSending() {
    CRtMutexGuardT<CRtMutexThread> lock(m_sessionLock);
    return m_session;
}

void CAudio::OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aSecond,
                             const CBrenSID& aThird) {
    RT_INFO_TRACE_THIS("CAudio::OnEnrollConfirm , result = " << aResult);
    // A refused enrolment is undone through Detach, so later sends find no session and stop early.
    if (aResult != 0) {
        Detach(0);
        return;
    }
    // This id becomes the SSRC of outgoing packets and the requester of our own floor requests.
    // OnReceiveAudio also uses it to recognise our own voice.
    m_ownSessionEntry = CSessRosterInfo(aUserID, 0, CRtString());
    m_enrollSecond = aSecond;
    m_enrollThird = aThird;
    // The server reads the slot bits of every packet it forwards, so audio travels in clear.
    int clear = 0;
    CRtAutoPtr<ISessionClient> session = SessionForSending();
    if (session.Get()) session->SetOption(kOptionDataSecurity, &clear);
}

void CAudio::OnDetach(int aReason) {
    RT_INFO_TRACE_THIS("CAudio::OnDetach, aResult=" << aReason);
    Detach(0);
}

void CAudio::OnUpdateResource(unsigned int, const CUpdateResource*) {
    // The VoIP codec resources of the others need nothing of us.
}

// Goes over the batch three times so that the order of its entries doesn't matter. If the command
// channel is listed before the all-users' one, the status still goes out on the latter before any
// waiting floor request is sent.
void CAudio::OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) {
    if (!aUpdates) return;
    for (unsigned int i = 0; i < aCount; ++i) {
        const CBrenChannel& channel = aUpdates[i].m_channel;
        if (channel.m_data == kAllUserChannel) m_allUserChannelId = channel.m_channelId;
        if (channel.m_data == kAllChannel) m_allChannelId = channel.m_channelId;
    }
    for (unsigned int i = 0; i < aCount; ++i) {
        if (aUpdates[i].m_action != UPDATE_TYPE_ADD) continue;
        const CBrenChannel& channel = aUpdates[i].m_channel;
        RT_INFO_TRACE_THIS("CAudio::OnChannelUpdate add channel: " << channel.m_channelId);
        if (channel.m_data != kAllChannel) continue;
        RT_INFO_TRACE_THIS("CAudio::OnChannelUpdate add default all channel to send command: "
                           << channel.m_channelId);
        m_sendChannel = channel;
        CRtAutoPtr<ISessionClient> session = SessionForSending();
        // Calls the session directly with equal old and new values, because SetStatus would skip
        // an unchanged status and the new channel would not hear of it.
        if (session.Get())
            session->SetUseStatus(m_ownRoster.GetStatus(), m_ownRoster.GetStatus(),
                                  NodeOf(m_ownRoster.GetUserId()), m_sendChannel.m_channelId);
    }
    for (unsigned int i = 0; i < aCount; ++i) {
        if (aUpdates[i].m_action != UPDATE_TYPE_ADD) continue;
        const CBrenChannel& channel = aUpdates[i].m_channel;
        if (channel.m_type == kCommandChannelType) {
            RT_INFO_TRACE_THIS("CAudio::OnChannelUpdate, command channel: " << channel.m_channelId);
            m_commandChannelId = channel.m_channelId;
            // Resumes the open that OpenAudio put off. The channel id must be stored first, or the
            // call would find it still 0 and go back to waiting. For a host this may start the
            // three-second delay.
            if (m_openPending) OpenAudio(1);
        } else if (channel.m_type == kDataChannelType) {
            RT_INFO_TRACE_THIS(
                "CAudio::OnChannelUpdate, FAP data channel: " << channel.m_channelId);
            // Data channels are not received by default here: we subscribe under our own id, which
            // comes from the enrol confirmation.
            CUpdateChannel subscribe(channel, UPDATE_TYPE_SUBSCRIBE);
            subscribe.m_requester = m_ownSessionEntry.GetUserId();
            CRtAutoPtr<ISessionClient> session = SessionForSending();
            if (session.Get()) session->UpdateChannel(1, &subscribe);
        }
    }
}

void CAudio::OnQueryUserID(const CBrenSID&, const CBrenSID&) {
    RT_INFO_TRACE_THIS("CAudio::OnQueryUserID");
}

// ---- the floor -------------------------------------------------------------------------------

int CAudio::HandlePassOrBackMicro(CBrenAVCPduBase* aPdu) {
    RT_INFO_TRACE_THIS("CAudio::HandlePassOrBackMicro Enter.");
    if (!aPdu) {
        RT_ERROR_TRACE_THIS("CAudio::HandlePassOrBackMicro pdu is NULL.");
        return RT_ERROR_NOT_AVAILABLE;
    }
    uint32_t status = m_microStatus;
    // The cast relies on HandleCommand having checked the PDU type; another caller must do the
    // same.
    if (static_cast<CBrenAVCPduPassOrBackMicro*>(aPdu)->IsPassMicro()) {
        if (m_pEngine) m_pEngine->StartSend(kSendCodec, 0, false);
        BrenSetFlag(status, kStatusOpen);
    } else {
        if (m_pEngine) m_pEngine->StopSend();
        BrenClearFlag(status, kStatusOpen);
    }
    m_microStatus = status;
    // SetStatus sends nothing if the status is already published, so a repeated grant causes no
    // further traffic.
    SetStatus(static_cast<int>(m_microStatus));
    RT_INFO_TRACE_THIS("CAudio::HandlePassOrBackMicro Leave.");
    return 0;
}

// ---- roster and device status ----------------------------------------------------------------

void CAudio::OnRosterUpdate(unsigned int aCount, const CUpdateSessRoster* aUpdates) {
    RT_INFO_TRACE_THIS("CAudio::OnRosterUpdate , number = " << aCount);
    if (!aUpdates) return;
    for (unsigned int i = 0; i < aCount; ++i) {
        const CUpdateSessRoster& update = aUpdates[i];
        if (update.m_action == UPDATE_TYPE_ADD) {
            if (AddRoster(update.m_record) != 0)
                RT_ERROR_TRACE_THIS("16 AVComponent: "
                                    << "CAudioSession::OnRosterUpdate, AddRoster failed.");
        } else if (update.m_action == UPDATE_TYPE_DELETE) {
            if (RemoveRoster(update.m_record) != 0)
                RT_ERROR_TRACE_THIS("16 AVComponent: "
                                    << "CAudioSession::OnRosterUpdate, RemoveRoster failed .");
        } else {
            RT_WARNING_TRACE_THIS("CAudioSession::OnRosterUpdate, can not support type. "
                                  << static_cast<int>(update.m_action));
        }
    }
}

int CAudio::AddRoster(const CSessRosterInfo& aEntry) {
    const CBrenSID key = NodeOf(aEntry.GetUserId());
    RT_INFO_TRACE_THIS("16 AVComponent: "
                       << "CAudioSession::AddRoster user: " << key);
    // The map owns its entries. A new key starts as null and is filled at once; adding a known
    // user again overwrites the record in place, so nothing leaks and earlier pointers to it stay
    // valid.
    CSessRosterInfo*& stored = m_roster[key];
    if (!stored) stored = new CSessRosterInfo;
    *stored = aEntry;
    const bool hasDevice = BrenIsFlagSet(aEntry.GetStatus(), kStatusHasDevice) != 0;
    const bool open = BrenIsFlagSet(aEntry.GetStatus(), kStatusOpen) != 0;
    if (m_pSink) m_pSink->OnUpdateDeviceStatus(key.GetBuffer(), hasDevice, open);
    RT_INFO_TRACE_THIS("16 AVComponent: "
                       << "CAudioSession::AddRoster Leave");
    return 0;
}

int CAudio::RemoveRoster(const CSessRosterInfo& aEntry) {
    // Keyed by node id, as AddRoster stored it, whatever the identifier's index byte.
    const CBrenSID key = NodeOf(aEntry.GetUserId());
    RT_INFO_TRACE_THIS("16 AVComponent: "
                       << "CAudioSession::RemoveRoster user: " << key);
    // An unknown user yields null, which delete ignores, so removing someone twice is harmless and
    // still returns 0.
    delete EarseRosterInfo(key);
    ReleasePlayChannel(key);
    RT_INFO_TRACE_THIS("16 AVComponent: "
                       << "CAudioSession::RemoveRoster Leave");
    return 0;
}

// Expects a key already reduced by NodeOf. The pointer still belongs to the roster and is valid
// until that user is removed.
CSessRosterInfo* CAudio::FindRosterInfo(const CBrenSID& aKey) {
    auto it = m_roster.find(aKey);
    return it == m_roster.end() ? nullptr : it->second;
}

// Takes the entry out of the map and hands it to the caller, who must delete it.
CSessRosterInfo* CAudio::EarseRosterInfo(const CBrenSID& aKey) {
    auto it = m_roster.find(aKey);
    if (it == m_roster.end()) return nullptr;
    CSessRosterInfo* entry = it->second;
    m_roster.erase(it);
    return entry;
}

void CAudio::ClearRoster() {
    for (auto& entry : m_roster) delete entry.second;
    m_roster.clear();
}

// The sink hears of the change even when the user is not in the roster yet; just the stored record
// is skipped in that case.
void CAudio::OnUserStatus(const CBrenSID&, const CBrenSID& aUpdatedID, unsigned int,
                          unsigned int aNewStatus) {
    RT_INFO_TRACE_THIS("CAudio::OnUserStatus " << aUpdatedID << " " << aNewStatus);
    const bool hasDevice = BrenIsFlagSet(aNewStatus, kStatusHasDevice) != 0;
    const bool open = BrenIsFlagSet(aNewStatus, kStatusOpen | kStatusOpenToo) != 0;
    const CBrenSID node = NodeOf(aUpdatedID);
    CSessRosterInfo* entry = FindRosterInfo(node);
    // Rebuilds the record with the new status, keeping the full id and text that came with the
    // roster entry.
    if (entry) *entry = CSessRosterInfo(entry->GetUserId(), aNewStatus, entry->GetText());
    if (m_pSink) m_pSink->OnUpdateDeviceStatus(node.GetBuffer(), hasDevice, open);
    // A closed microphone frees its slot at once, without waiting for the user to leave the
    // roster.
    if (!open) ReleasePlayChannel(node);
}

// ---- sending and receiving -------------------------------------------------------------------

void CAudio::OnSendPacket(unsigned char* aRtp, int aLength, unsigned short aLevel) {
    // A packet that would not fit ours with the word in front is not sent.
    if (!aRtp || aLength < kRtpHeader || aLength + kWord > static_cast<int>(kBufferSize)) return;
    CRtAutoPtr<ISessionClient> session = SessionForSending();
    if (!session.Get()) return;
    memcpy(m_sendBuffer, aRtp, kRtpHeader);
    m_sendBuffer[0] |= 0x10;  // the extension bit: the word follows the header
    // The user id takes the place of the engine's SSRC, most significant byte first, so that
    // receivers can tell who is speaking.
    const unsigned ssrc = m_ownSessionEntry.GetUserId().GetBuffer();
    for (int i = 0; i < 4; ++i)
        m_sendBuffer[8 + i] = static_cast<unsigned char>(ssrc >> (24 - 8 * i));
    const unsigned payload = static_cast<unsigned>(aLength - kRtpHeader);
    // The top four bits of this byte are where the receiver looks for the slot. They stay 0 for
    // payloads below 4096, and a packet that arrives with slot 0 is not played.
    m_sendBuffer[12] = static_cast<unsigned char>(payload >> 8);
    m_sendBuffer[13] = static_cast<unsigned char>(payload);
    // The level travels for others on the way; OnReceiveAudio doesn't read these two bytes.
    m_sendBuffer[14] = static_cast<unsigned char>(aLevel >> 8);
    m_sendBuffer[15] = static_cast<unsigned char>(aLevel);
    memcpy(m_sendBuffer + kRtpHeader + kWord, aRtp + kRtpHeader, payload);
    session->SendData(voip_Speaker_Channel_id, DP_HIGH, kAudioDataFlag,
                      static_cast<unsigned int>(aLength + kWord), m_sendBuffer);
}

void CAudio::OnLogCallBack(char* aText) {
    if (!aText) return;
    // The log only: the engine's start-up table and device notes are no business of the console
    // of the program that links the library.
    RT_INFO_TRACE_THIS("CAudio::OnLogCallBack, " << aText);
}

void CAudio::OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                           unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) {
    if (!SessionForSending().Get()) {
        RT_ERROR_TRACE_THIS("CAudio::OnReceiveData, Assert failed: m_session");
        return;
    }
    if (!aData) return;
    if (aDataFlag == kAudioDataFlag) {
        // Audio is handled on the one thread chosen in the constructor, so the play slots and
        // receive buffer it uses need no lock. From another thread the packet is posted there as
        // an event, and without a queue it is dropped.
        if (m_pMainThread && CRtThreadManager::IsEqualCurrentThread(m_pMainThread->GetThreadId())) {
            OnReceiveAudio(aLength, aData);
            return;
        }
        IRtEventQueue* queue = m_pMainThread ? m_pMainThread->GetEventQueue() : nullptr;
        if (!queue) return;
        queue->PostEvent(new COnReceiveAudioDataEvent(this, m_pAlive, aData, aLength),
                         IRtEventQueue::EPRIORITY_NORMAL);
        return;
    }
    if (aDataFlag == kCommandDataFlag) {
        // Commands are handled at once on the calling thread, unlike audio.
        HandleCommand(aLength, aData);
        return;
    }
    RT_WARNING_TRACE_THIS("CAudio::OnReceiveData, srcID="
                          << aSrcID << ",destID=" << aDstID << ",priority=" << aPriority
                          << ",dataFlag=" << aDataFlag << ",length=" << aLength);
}

void CAudio::HandleCommand(unsigned int aLength, unsigned char* aData) {
    CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aData), 0, aLength);
    CBrenAVCPduBase* pdu = nullptr;
    if (CBrenAVCPduBase::DecodePDU(block, pdu) != RT_OK || !pdu) {
        RT_ERROR_TRACE_THIS("CAudioSession::OnReceiveData, CBrenAVCPduBase::DecodePDU failed!"
                            << " len=" << aLength << ", dataFlag=" << kCommandDataFlag);
    } else if (pdu->GetType() == kPassOrBackPdu) {
        HandlePassOrBackMicro(pdu);
    } else if (pdu->GetType() != 11 && pdu->GetType() != 23 && pdu->GetType() != 29) {
        RT_WARNING_TRACE_THIS("CAudioSession::OnReceiveData, not expected pdu type="
                              << static_cast<int>(pdu->GetType()));
    }
    // Releases the PDU on each path, including a failed decode that still produced one. Handlers
    // must not keep the pointer.
    if (pdu) pdu->ReleaseReference();
}

// Undoes what OnSendPacket did. With a first half-word of 0x20A0 the slot is 2 and the payload
// 160, so the packet must be 176 bytes long; 172 bytes reach the engine.
void CAudio::OnReceiveAudio(unsigned int aLength, const unsigned char* aData) {
    if (!SessionForSending().Get() || !aData) return;
    // The header and the word must have arrived before any of them is read.
    if (aLength < static_cast<unsigned>(kRtpHeader + kWord)) return;
    const unsigned ssrc =
        (static_cast<unsigned>(aData[8]) << 24) | (aData[9] << 16) | (aData[10] << 8) | aData[11];
    // Our own voice can come back from the conference and must not be played to us.
    if (ssrc == m_ownSessionEntry.GetUserId().GetBuffer()) return;
    const unsigned word = Big16(aData + 12);
    const int slot = static_cast<int>(word >> 12);
    const unsigned payload = word & 0xFFF;
    // Slots are numbered 1 to 3 on the wire and 0 to 2 in the array; the others are dropped.
    if (slot == 0 || slot > 3) return;
    // Reduced to node form so that ReleasePlayChannel, called with roster keys, finds the slot
    // this user holds.
    const CBrenSID user = NodeOf(CBrenSID(ssrc));
    CPlayChannel* channel = GetPlayChannel(slot - 1, user);
    // The length word must be what arrived, and the packet must fit the receive buffer.
    if (payload != aLength - kRtpHeader - kWord ||
        payload + kRtpHeader > static_cast<unsigned>(kBufferSize))
        return;
    memcpy(m_receiveBuffer, aData, kRtpHeader);
    // The word is cut out below, so the extension bit must be cleared too; otherwise the engine
    // would take the start of the payload for an extension.
    m_receiveBuffer[0] &= static_cast<unsigned char>(~0x10);
    memcpy(m_receiveBuffer + kRtpHeader, aData + kRtpHeader + kWord, payload);
    // The channel id is still -1 if the engine could not create a channel, and the packet is then
    // dropped.
    if (m_pEngine && channel && channel->m_channelId >= 0)
        m_pEngine->ReceivedRTPPacket(channel->m_channelId, m_receiveBuffer,
                                     static_cast<int>(payload + kRtpHeader));
}

// Creates the slot's engine channel on first use and starts playback if it is stopped. The slot
// may pass from one speaker to another with the channel kept. If creation fails the slot is still
// returned with id -1, and the next packet tries again.
CPlayChannel* CAudio::GetPlayChannel(int aSlot, const CBrenSID& aUser) {
    if (aSlot < 0 || aSlot > 2) return nullptr;
    CPlayChannel& slot = m_playChannels[aSlot];
    if (slot.m_channelId < 0 && m_pEngine) {
        int id = -1;
        if (m_pEngine->CreatePlayChannel(id)) slot.m_channelId = id;
    }
    if (slot.m_channelId >= 0 && !slot.m_playing && m_pEngine) {
        m_pEngine->StartPlay(slot.m_channelId);
        slot.m_playing = true;
    }
    // The engine's reports name the channel; this line names whose voice it plays.
    if (slot.m_user.GetBuffer() != aUser.GetBuffer())
        RT_INFO_TRACE_THIS("CAudio::GetPlayChannel, slot " << aSlot + 1 << " plays "
                                                           << aUser.GetBuffer() << " on channel "
                                                           << slot.m_channelId);
    slot.m_user = aUser;
    return &slot;
}

// Stops playback but keeps the engine channel, so the next speaker in the slot merely needs
// StartPlay. The loop doesn't stop at the first match, as a user may hold more than one slot.
void CAudio::ReleasePlayChannel(const CBrenSID& aUser) {
    for (CPlayChannel& slot : m_playChannels) {
        if (slot.m_user.GetBuffer() != aUser.GetBuffer()) continue;
        if (slot.m_playing && m_pEngine) m_pEngine->StopPlay(slot.m_channelId);
        slot.m_playing = false;
        slot.m_user = CBrenSID();
    }
}

// ---- the conference's VoIP codec -------------------------------------------------------------

void CAudio::UpdateConfVoipCodec(int aCodec) {
    RT_INFO_TRACE_THIS("CAudio::UpdateConfVoipCodec codec: " << aCodec);
    CUpdateType action = UPDATE_TYPE_MODIFY;
    // The first call announces the resource as added, later ones as modified. The object is kept
    // between calls for this and deleted in the destructor.
    if (!m_pVoipCodec) {
        m_pVoipCodec = new CBrenResource;
        action = UPDATE_TYPE_ADD;
    }
    m_pVoipCodec->m_ownerId = NodeOf(m_ownRoster.GetUserId()).GetBuffer();
    m_pVoipCodec->SetValue(static_cast<unsigned int>(aCodec));
    m_pVoipCodec->m_type = kVoipCodecResource;
    CUpdateResource update(action, *m_pVoipCodec);
    if (UpdateResource(&update) != 0)
        RT_ERROR_TRACE_THIS("CAudioSession::UpdateConfVoipCodec UpdateResource failed.");
    else
        RT_INFO_TRACE_THIS("CAudioSession::UpdateConfVoipCodec Leave.");
}

// Sends a single update and returns the session's result. A missing session and a null update give
// the same error, but just the former is logged.
int CAudio::UpdateResource(CUpdateResource* aUpdate) {
    CRtAutoPtr<ISessionClient> session = SessionForSending();
    if (!session.Get()) {
        RT_ERROR_TRACE_THIS("CAudio::UpdateResource. m_pSessionClient is NULL.");
        return RT_ERROR_INVALID_ARG;
    }
    if (!aUpdate) return RT_ERROR_INVALID_ARG;
    RT_INFO_TRACE_THIS("CAudio::UpdateResource. type: " << static_cast<int>(aUpdate->m_action));
    return session->UpdateResource(1, aUpdate);
}
