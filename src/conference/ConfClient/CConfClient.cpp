/*
 * Carries a client through joining, retrying and leaving a conference on top of the session core's
 * IConference. A join text is parsed into m_join, which feeds the first attempt and the retries;
 * the core answers through OnConferenceJoinConfirm, which completes the join, ends it on a final
 * result or arms a timer for another attempt. The connect timer starts an attempt only while
 * m_attemptPending is set and m_connectMute is clear. Attempts have a ten-minute window, after
 * which one last try is allowed. Leaving with reason 0 or 1 empties m_join, so another join needs
 * a new text.
 */
#include "conference/ConfClient/CConfClient.h"

#include <algorithm>
#include <cstring>

#include "util/h/RtDebug.h"
#include "util/h/RtTimeValue.h"

namespace {

// The window of attempts after a connect start, and the timers of the join.
const long long kConnectWindowMs = 600000;
// The arguments are seconds and microseconds: a tick each millisecond, then first delays of 20
// microseconds, 5 ms for a host and 10 ms for others, and 30 seconds for the connect timer after a
// reconnect attempt.
const CRtTimeValue kConnectTick(0, 1000);
const CRtTimeValue kRetryAfterServerChoice(0, 20);
const CRtTimeValue kReconnectHost(0, 5000);
const CRtTimeValue kReconnectOther(0, 10000);
const CRtTimeValue kConnectAfterReconnect(30, 0);
// After the first retries at their own delays, consecutive failures wait twice as long each
// time, from this delay up to the ceiling, so that a refusing server is never hammered.
const long kBackoffFirstUsec = 20000;
const long kBackoffCeilingUsec = 10000000;

// The join results the session core reports.
const int kServerChoiceRepeatedFailed = 40102;
const int kNoNewAttempt = 40207;
const unsigned kLeaveNormal = 40501;
const unsigned kLeaveDestroy = 40505;
const int kOtherParticipantRemoved = 40500;
const long long kMeetingTypeHostMayLeave = 0x800;

long long NowMs() { return CRtTimeValue::GetTimeOfDay().GetTotalInMsec(); }

}  // namespace

CConfClient::CConfClient()
    : m_pConference(nullptr),
      m_pSink(nullptr),
      m_pConfData(nullptr),
      m_ppComponents(nullptr),
      m_componentCount(0),
      m_connectStartMs(0),
      m_retryRound(0),
      m_connectMute(0),
      m_attemptPending(0),
      m_lastTryAllowed(1),
      m_bConnect(false),
      m_confDestroyed(0),
      m_reconnectNext(0),
      m_firstJoiner(false),
      m_reconnectCount(RECONNECT_ATTEMPTS),
      m_clientState(STATE_NONE),
      m_lastJoinResult(0),
      m_bPriNormal(0),
      m_savedPriviledge(0),
      m_callerVirtualIP(0) {}

CConfClient::~CConfClient() {
    RT_INFO_TRACE_THIS("CConfClient::~CConfClient");
    // The timers go first, so that no tick can start a new attempt while the conference is being
    // destroyed.
    m_connectTimer.Cancel();
    m_reconnectTimer.Cancel();
    m_priTimer.Cancel();
    if (m_pConference) {
        DestroyConferenceInstance(m_pConference);
        m_pConference = nullptr;
    }
}

int CConfClient::CreateConferenceInstance(const CRtString& aConfID, const CCmUserID& aUserID,
                                          IConference*& aConference) {
    return IConference::CreateInstance(aConfID, aUserID, 100, this, aConference);
}

void CConfClient::DestroyConferenceInstance(IConference* aConference) {
    IConference::DestoryInstance(aConference);
}

void CConfClient::SetSink(IConfClientSink* aSink) {
    RT_INFO_TRACE("CConfClient::SetSink , m_confclientsink = "
                  << static_cast<const void*>(m_pSink) << " , sink = "
                  << static_cast<const void*>(aSink) << " this=" << static_cast<const void*>(this));
    m_pSink = aSink;
}

IConfClientSink* CConfClient::GetSink() { return m_pSink; }

// A null array forces the count to 0, so that the pair never claims entries that aren't there.
void CConfClient::SetComponents(tagComponetNode** aComponents, int aCount) {
    m_ppComponents = aComponents;
    m_componentCount = aComponents ? aCount : 0;
}

void CConfClient::SetConfdata(IConfData* aConfData) { m_pConfData = aConfData; }

void CConfClient::GetSelfID(unsigned int* aId) {
    if (aId) *aId = m_nodeID.GetBuffer();
}

// Option 1 is the only one accepted, and its value must be a zero-terminated text; null clears the
// stored text. Other options return 10004 and change nothing.
int CConfClient::SetOption(unsigned aOption, void* aValue) {
    if (aOption != 1) return 10004;
    m_option1 = aValue ? CRtString(static_cast<const char*>(aValue)) : CRtString();
    return 0;
}

int CConfClient::JoinConference(const char* aParam, int aLength) {
    RT_INFO_TRACE("CConfClient::JoinConference(char* ConfParam,int length) m_ConfClientSink::"
                  << static_cast<const void*>(m_pSink));
    // Cleared before parsing, so that a bad text leaves no parameters of an earlier conference
    // behind.
    m_join.ResetParam();
    CConfJoinParam::ParamMap params;
    if (!CConfJoinParam::ParseJoinParamXml(aParam, aLength, params)) {
        // The caller gets 0 for a bad text as well; the failure shows only as -5 at the sink.
        if (m_pSink) m_pSink->OnJoinConference(-5);
        // The text itself carries the conference password and the host key.
        RT_ERROR_TRACE("ParseJoinParamXml Error! xml:");
        return 0;
    }
    m_join.SetConfParam(params);

    // These fields open a fresh window and restart the retry delays. They are set before the first
    // attempt because its outcome may come back to code that reads them.
    m_connectMute = 0;
    m_attemptPending = 1;
    m_connectStartMs = NowMs();
    m_retryRound = 0;
    m_connectTimer.Cancel();
    m_connectTimer.Schedule(this, kConnectTick);
    return JoinConference(2);
}

int CConfClient::JoinConference(int aReason) {
    // Mutes the connect ticks while this request is outstanding, since a tick would otherwise
    // start a second attempt beside it. A failed call, the join confirmation or a leave event
    // lifts the mute.
    m_connectMute = 1;
    // Reason 2, passed for a new join text, matches neither branch of LeaveConference, so m_join
    // survives for the attempt below. Reasons 0 and 1 would empty it.
    LeaveConference(aReason);
    m_resources.RemoveAll();
    RT_INFO_TRACE_THIS("CConfClient::JoinConference");
    // Lets OnConferenceLeave report leaves again after an earlier ReleaseConference().
    m_confDestroyed = 0;
    return JoinConference(m_join.m_confInfo, m_join.m_roster, m_join.m_controllerList);
}

int CConfClient::JoinConference(const CConfDetailInfo& aConfInfo,
                                const CBrenRosterInfo& aUserInfo,
                                const CRtString& aControllers) {
    int result = 10001;
    // A retry reuses the existing conference object; one is created only for the first attempt or
    // after a release.
    if (!m_pConference) {
        result = CreateConferenceInstance(m_join.m_confNumber, m_join.m_userId, m_pConference);
        RT_INFO_TRACE_THIS("CConfClient::JoinConference2(0)");
    }
    RT_INFO_TRACE_THIS("CConfClient::JoinConference2(1)");
    m_clientState = STATE_JOIN_REQUESTED;
    if (m_pConference) {
        CJoinInfo joinInfo(CJoinInfo::JOIN_MODE_BOX, CJoinInfo::CONF_TYPE_MAIN, CRtString(),
                           CRtString(), CRtString());
        if (aConfInfo.m_siteID == 1) {
            RT_INFO_TRACE_THIS("CConfClient::JoinConference BOX");
        } else {
            RT_INFO_TRACE_THIS("CConfClient::JoinConference SAAS");
            joinInfo.mode(CJoinInfo::JOIN_MODE_SERVICE);
        }
        RT_INFO_TRACE("CConfClient::JoinConference , siteid = "
                      << aConfInfo.m_siteID << " , mode = " << static_cast<int>(joinInfo.mode())
                      << " this=" << static_cast<const void*>(this));
        // "UDP" restricts the data connection to TCP addresses: the server's audio path
        // over UDP then runs beside a TCP data connection.
        int tcpOnly = m_join.m_audioConnect == "UDP" ? 1 : 0;
        m_pConference->SetOption(IConference::OPT_DATA_TCP_ONLY, &tcpOnly);
        result = m_pConference->JoinConference(aConfInfo, aUserInfo, 1, &aControllers, 0,
                                               0x80000000u, 0, joinInfo);
        RT_INFO_TRACE_THIS("CConfClient::JoinConference2(2)  nResult" << result);
    }
    RT_INFO_TRACE_THIS("CConfClient::JoinConference2(3)  nResult" << result);
    // The failure is cleaned up here but reported only by the return value, not to the sink. The
    // leave must come before the release, as it needs the conference object. It also resets
    // m_join, to which the reference arguments may refer, so they must not be read after this
    // point.
    if (result != 0) {
        m_connectMute = 0;
        m_lastJoinResult = result;
        m_clientState = STATE_JOIN_CALL_FAILED;
        m_connectTimer.Cancel();
        m_reconnectTimer.Cancel();
        LeaveConference(1);
        ReleaseConference();
    }
    return result;
}

void CConfClient::ReleaseConference() {
    if (!m_pConference) return;
    IConference* conference = m_pConference;
    // The pointer is cleared and the flag set before the destruction, so that a leave event raised
    // by it finds no conference and is not passed to the sink.
    m_pConference = nullptr;
    m_confDestroyed = 1;
    DestroyConferenceInstance(conference);
}

void CConfClient::OnTimer(CRtTimerWrapper* aId) {
    if (aId == &m_connectTimer) {
        OnConnectTimer();
    } else if (aId == &m_reconnectTimer) {
        OnReconnectTimer();
    } else if (aId == &m_priTimer) {
        OnPrivilegeTimer();
    }
}

void CConfClient::OnConnectTimer() {
    // A muted tick returns without cancelling the timer, so ticking goes on and an attempt can
    // still start once the mute is lifted.
    if (m_connectMute != 0) return;
    if (m_bConnect) {
        RT_INFO_TRACE_THIS("m_bConnect Success");
        m_connectTimer.Cancel();
        return;
    }
    // One attempt is made for each time the flag is set: it is cleared below, and InitConfFinish
    // sets it again after a failed result.
    if (!m_attemptPending) return;
    long long now = NowMs();
    RT_INFO_TRACE_THIS("OnTimer " << now << " - " << m_connectStartMs << " = "
                                  << now - m_connectStartMs);
    // Exactly 600000 ms still counts as inside the window. An attempt made here also renews the
    // right to one last try.
    if (now - m_connectStartMs <= kConnectWindowMs) {
        RT_INFO_TRACE_THIS("CreateConference");
        JoinConference(m_join.m_confInfo, m_join.m_roster, m_join.m_controllerList);
        m_lastTryAllowed = 1;
    } else if (!AttemptAfterWindow()) {
        return;
    }
    m_attemptPending = 0;
}

bool CConfClient::IsWindowOver() const {
    // A start of 0 means that no window is open, as after a successful join.
    return m_connectStartMs != 0 && NowMs() - m_connectStartMs > kConnectWindowMs;
}

// Takes two calls to give up: the first after the window makes the last attempt and uses up
// m_lastTryAllowed, the next cancels both timers, leaves the conference and returns false.
bool CConfClient::AttemptAfterWindow() {
    RT_INFO_TRACE_THIS("TIME_CONF_CONNECT TimeOut");
    if (!m_lastTryAllowed) {
        RT_INFO_TRACE_THIS("CreateConference Last Error");
        m_connectTimer.Cancel();
        m_reconnectTimer.Cancel();
        LeaveConference(1);
        return false;
    }
    RT_INFO_TRACE_THIS("CreateConference Last");
    JoinConference(m_join.m_confInfo, m_join.m_roster, m_join.m_controllerList);
    m_lastTryAllowed = 0;
    return true;
}

// Picks the wait before the next attempt from the number of retries since the last join text or
// success. The first RECONNECT_ATTEMPTS calls return aFirstDelay; the following ones give 20 ms,
// 40 ms, 80 ms and so on to 5.12 s, then stay at 10 s.
CRtTimeValue CConfClient::NextRetryDelay(const CRtTimeValue& aFirstDelay) {
    unsigned round = m_retryRound++;
    if (round < RECONNECT_ATTEMPTS) return aFirstDelay;
    // The cap keeps the shift in range where long has 32 bits: 20000 << 16 is 1310720000, which
    // still fits, while one more doubling would not.
    unsigned doublings = std::min(round - RECONNECT_ATTEMPTS, 16u);
    long usec = std::min(kBackoffFirstUsec << doublings, kBackoffCeilingUsec);
    // Split into seconds and microseconds: 5120000 becomes 5 s and 120000 microseconds.
    return CRtTimeValue(usec / 1000000, usec % 1000000);
}

void CConfClient::OnReconnectTimer() {
    if (m_reconnectCount <= 0) return;
    if (m_bConnect) {
        m_reconnectTimer.Cancel();
        return;
    }
    // The window runs from the first attempt of this failure on, not from each retry, so that
    // it can end.
    if (IsWindowOver()) {
        m_reconnectTimer.Cancel();
        AttemptAfterWindow();
        return;
    }
    --m_reconnectCount;
    JoinConference(m_join.m_confInfo, m_join.m_roster, m_join.m_controllerList);
    // Set only when no window is open, which is the case for the first retry after a conference
    // that had been joined.
    if (m_connectStartMs == 0) m_connectStartMs = NowMs();
    // The connect timer becomes the fallback for this attempt: 30 seconds later it looks whether
    // the client is connected and whether another attempt is pending.
    m_connectTimer.Cancel();
    m_connectTimer.Schedule(this, kConnectAfterReconnect, 1);
    m_reconnectTimer.Cancel();
}

// Lists the results after which retrying stops: the confirmation handler then reports the code as
// the join result and releases the conference. Codes not listed lead to another attempt.
bool CConfClient::IsFinalJoinResult(int aResult) {
    static const int kFinal[] = {40200, 40201, 40202, 40203, 40204, 40206, 40207,
                                 40209, 40210, 40211, 40400, 40401, 40702};
    for (int code : kFinal) {
        if (code == aResult) return true;
    }
    return false;
}

void CConfClient::OnConferenceJoinConfirm(int aResult, const CBrenSID& aNodeID,
                                          const CBrenSID&, const CBrenSID&,
                                          unsigned aEnrollFlag, CRtString, CRtString,
                                          CRtString) {
    // The old attempt's state and both timers are cleared before the result is judged, so that
    // nothing scheduled earlier runs beside the step chosen below.
    m_reconnectNext = 0;
    m_bConnect = false;
    m_connectTimer.Cancel();
    m_reconnectTimer.Cancel();
    m_bPriNormal = 0;
    RT_INFO_TRACE_THIS("OnConferenceJoinConfirm result:" << aResult);
    if (aResult == 0) {
        RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm RT_SUCCEEDED(nResult):"
                           << aResult << " m_nodeID:" << aNodeID.GetBuffer());
        m_nodeID = aNodeID;
        // The roster entry is passed along with each attempt, so a later rejoin carries the id
        // received here.
        m_join.m_roster.SetUserId(aNodeID);
    }
    RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm indication = " << aEnrollFlag);
    m_firstJoiner = aEnrollFlag == 1;
    m_lastJoinResult = aResult;
    if (aResult == 0) {
        OnJoined();
        return;
    }

    m_connectMute = 0;
    RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm Start nResult:" << aResult);
    if (IsFinalJoinResult(aResult)) {
        if (m_pSink) m_pSink->OnJoinConference(aResult);
        ReleaseConference();
        return;
    }
    // With retries left the sink hears only of a reconnect. With none left it gets the join
    // failure, but the count is refilled and an attempt is still scheduled below, so that report
    // doesn't end the retrying.
    if (m_reconnectCount > 0) {
        if (m_pSink) m_pSink->OnReconnectServer(aResult);
    } else {
        if (m_pSink) m_pSink->OnJoinConference(aResult);
        m_reconnectCount = RECONNECT_ATTEMPTS;
    }
    // Must precede InitConfFinish, which returns without marking an attempt as pending while the
    // state is STATE_SESSIONS_READY.
    m_clientState = STATE_RETRYING;
    InitConfFinish();
    // This result goes back through the connect timer, which depends on the pending flag
    // InitConfFinish has just set; other results use the reconnect timer. Both draw on the same
    // retry count for their delay.
    if (aResult == kServerChoiceRepeatedFailed) {
        m_connectTimer.Schedule(this, NextRetryDelay(kRetryAfterServerChoice), 1);
    } else if (!m_reconnectNext) {
        m_reconnectNext = 1;
        m_reconnectTimer.Schedule(
            this, NextRetryDelay(m_join.m_roster.IsHost() ? kReconnectHost : kReconnectOther), 1);
    }
}

void CConfClient::OnJoined() {
    RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm 1 , m_confclientsink = "
                       << static_cast<const void*>(m_pSink));
    // The sink is called before m_bConnect and the state change and before sessions are created
    // here, so its handler must not count on them yet.
    if (m_pSink) m_pSink->OnJoinConference(0);
    RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm 2");
    // Closes the window, so that a later loss of the connection gets a full ten minutes of its
    // own.
    m_connectStartMs = 0;
    m_retryRound = 0;
    m_connectMute = 0;
    m_clientState = STATE_JOINED;
    m_bConnect = true;
    RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm 3");
    // Only the first joiner creates the sessions and publishes the two user resources, each after
    // a check that it isn't there already. Later joiners count as ready at once.
    if (m_firstJoiner) {
        CreateAllSessions();
        RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm 4");
        if (!m_resources.Find(RESOURCE_AS_USER)) {
            PublishResource(UPDATE_TYPE_ADD, RESOURCE_AS_USER, 0);
        }
        if (!m_resources.Find(RESOURCE_PLAYER_USER)) {
            PublishResource(UPDATE_TYPE_ADD, RESOURCE_PLAYER_USER, 0);
        }
    } else {
        m_clientState = STATE_SESSIONS_READY;
    }
    RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm 5");
    const unsigned int kHostKeyType = 3;
    if (!m_resources.Find(kHostKeyType) && !m_join.m_hostKey.empty()) {
        // Publishing the host key is how the conference hands host rights on: protocol.
        CBrenResource hostKey;
        hostKey.m_type = static_cast<RESOURCE_TYPE>(kHostKeyType);
        // A key longer than the value field is cut to one byte less than the field's size.
        memcpy(hostKey.m_value, m_join.m_hostKey.data(),
               std::min(m_join.m_hostKey.size(), sizeof(hostKey.m_value) - 1));
        CUpdateResource update(UPDATE_TYPE_ADD, hostKey);
        SetConferenceResource(&update, 1);
    }
    RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm 6");
    m_reconnectNext = 0;
    SetUpSecurity();
    RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm 14");
}

// Does nothing unless the conference exists, the security flag is set and a key text is present.
// Without an audio component the conference's own options are still set.
void CConfClient::SetUpSecurity() {
    if (!m_pConference || m_join.m_securityFlag == 0 || m_join.m_keyWord.empty()) return;
    int on = 1;
    m_pConference->SetOption(IConference::OPT_SECURITY, &on);
    m_pConference->SetOption(IConference::OPT_SECURITY_KEY_TEXT,
                             const_cast<char*>(m_join.m_keyWord.c_str()));
    IComponentBaseEx* audio = GetSessionComponent(COMPONENT_TYPE_AUDIO);
    if (!audio) return;
    // Integrated audio (bits 0x10 and 0x8) is ciphered elsewhere.
    bool cipher = (m_join.m_integrateValue & 0x18u) == 0;
    RT_INFO_TRACE_THIS("CConfClient::OnConferenceJoinConfirm , intergrate = "
                       << m_join.m_integrateValue << " , cry = " << cipher);
    // An integrate value of 0x10 or 0x8 passes false, while 0x4 passes true because neither of the
    // two bits is set.
    audio->SetSecurity(cipher);
}

// Marks an attempt as pending after a failed join, so that the next unmuted connect tick acts on
// it. The branches differ only in what they trace.
void CConfClient::InitConfFinish() {
    if (m_clientState == STATE_SESSIONS_READY || m_lastJoinResult == kNoNewAttempt) return;
    if (m_reconnectNext) {
        m_attemptPending = 1;
        RT_INFO_TRACE_THIS("OnInitConfFinish m_ConfManage.m_bReConnectNext = TRUE 1");
    } else if (m_lastTryAllowed) {
        m_attemptPending = 1;
        RT_INFO_TRACE_THIS("OnInitConfFinish m_ConfManage.m_bReConnectNext = TRUE 2");
    } else {
        // The window's last attempt failed too: the next connect tick gives up, instead of
        // leaving the client waiting for an attempt that never comes.
        m_attemptPending = 1;
        RT_INFO_TRACE_THIS("OnInitConfFinish last attempt failed");
    }
}

// Reason 0 leaves normally and reason 1 with the destroy code; both empty m_join even without a
// conference. Another reason changes nothing, which the join path relies on. The result is always
// 0, and the conference object stays until ReleaseConference() or the destructor.
int CConfClient::LeaveConference(int aReason) {
    RT_INFO_TRACE_THIS("CConfClient::LeaveConference start");
    if (aReason == 0) {
        if (m_pConference) {
            // Decides only whether the line is traced; the leave below is the same for hosts and
            // others.
            if (!(m_join.m_roster.IsHost() && !(m_join.m_meetingType & kMeetingTypeHostMayLeave))) {
                RT_INFO_TRACE_THIS(
                    "CConfClient::LeaveConference: ConfSysErrCode_User_Leave_Noraml");
            }
            m_pConference->LeaveConference(kLeaveNormal, 0);
        }
        m_join.ResetParam();
    } else if (aReason == 1) {
        if (m_pConference) {
            RT_INFO_TRACE_THIS("CConfClient::LeaveConference: ConfSysErrCode_User_Leave_Destroy");
            m_pConference->LeaveConference(kLeaveDestroy, 0);
        }
        m_join.ResetParam();
    }
    return 0;
}

// Differs from LeaveConference(0) in the second argument given to the core, 1 instead of 0, and in
// keeping m_join when there is no conference.
void CConfClient::CloseConference() {
    if (!m_pConference) return;
    m_pConference->LeaveConference(kLeaveNormal, 1);
    m_join.ResetParam();
}

void CConfClient::OnConferenceLeaveConfirm() {
    m_connectMute = 0;
    m_reconnectNext = 0;
    m_bConnect = false;
    // Refilled so that the next conference starts with its full number of retries.
    m_reconnectCount = RECONNECT_ATTEMPTS;
    if (m_pSink) m_pSink->OnLeaveConference(0);
}

void CConfClient::OnConferenceLeave(int aReason, const CBrenSID& aSid) {
    m_connectMute = 0;
    m_reconnectNext = 0;
    m_bConnect = false;
    m_reconnectCount = RECONNECT_ATTEMPTS;
    // The core also reports the removal of somebody else here. This client is then still in the
    // conference, so the connected flag cleared above is set again and the sink hears nothing.
    if (aReason == kOtherParticipantRemoved && aSid != m_nodeID) {
        m_bConnect = true;
        return;
    }
    // A leave that follows this client's own release of the conference is not news to the program,
    // so only the state above is reset.
    if (m_confDestroyed) return;
    m_bPriNormal = 0;
    if (m_pSink) m_pSink->OnLeaveConference(aReason);
}
