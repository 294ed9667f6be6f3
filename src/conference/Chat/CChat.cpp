/*
 * Runs the chat side of a conference session. Attach enrols, OnEnrollConfirm stores the ids the
 * session assigned, and channel and roster updates then fill in where messages can go. SendData
 * packs a text into a CChatDataPdu and sends it to the all-users channel or to one node;
 * OnReceiveData reverses that, cuts the text at the end marker, settles the sender's name and
 * calls the sink. Broadcasts depend on an earlier OnChannelUpdate, and private messages take part
 * of their address from the confirmed enrolment.
 */
#include "conference/Chat/CChat.h"

#include <string>

#include "Common/apppdu/CChatDataPdu.h"
#include "conference/ConfClient/ConvertUTF.h"
#include "h/SDKInterfaces/tagComponetNode.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

namespace {

// The first is read once enrolment is confirmed; the second is where its non-zero value is written
// for this session.
enum { OPT_CONF_SECURITY = 4354, OPT_CHAT_SECURITY = 4355 };

// Compared with the m_data of each announced channel, so they must match the announced names
// exactly.
const char kAllUserChannel[] = "def_channel_alluser";
const char kAllChannel[] = "def_channel_all";

// The sender's client appends this to a message; what follows it is not the message's.
const std::string& EndMarker() {
    // Converted once, on first use. Six ASCII characters take 6 x 2 = 12 bytes in UTF-16, which is
    // the buffer's size. The string is built with an explicit length because every one of these
    // characters has a zero byte, where a C string would end.
    static const std::string marker = [] {
        char buffer[12];
        ConvertUTF::UTF8toUTF16("~%){;<", 6, buffer, sizeof(buffer));
        return std::string(buffer, sizeof(buffer));
    }();
    return marker;
}

// The node part of an id as a plain number, which is the key of m_users.
unsigned int NodeOf(const CBrenSID& aId) { return aId.GetNodeId().GetBuffer(); }

}  // namespace

CChat::CChat() : m_pSink(nullptr), m_pConfData(nullptr) {}

CChat::~CChat() {
    for (auto& entry : m_users) delete entry.second;
}

void CChat::SetSink(IChatSink* aSink) { m_pSink = aSink; }

void CChat::SetConfData(IConfData* aConfData) { m_pConfData = aConfData; }

int CChat::GetComponentType() { return COMPONENT_TYPE_CHAT; }

void CChat::SetUserInfo(const CBrenRosterInfo& aInfo) { m_userInfo = aInfo; }

// Interface calls that need no work here. Detach just answers RT_OK; the session pointer and the
// roster stay as they are.
void CChat::SendChatPermission(int) {}
int CChat::Detach(int) { return RT_OK; }
void CChat::SetSecurity(bool) {}
void CChat::BeginRecord(bool) {}
void CChat::SetH323UserInside(bool) {}
void CChat::OnDetach(int) {}
void CChat::OnUpdateResource(unsigned int, const CUpdateResource*) {}
void CChat::OnUserStatus(const CBrenSID&, const CBrenSID&, unsigned int, unsigned int) {}
void CChat::OnQueryUserID(const CBrenSID&, const CBrenSID&) {}

int CChat::Attach(ISessionClient* aSession) {
    if (!aSession) return RT_ERROR_NULL_POINTER;
    m_session = aSession;
    // The session gets this object before the enrolment request, because the answer comes back
    // through OnEnrollConfirm.
    m_session->OpenWith(this);
    CSessRosterInfo own(m_ownRecord.GetUserId(), 0, CRtString());
    // The immediate result is only logged. Attach fails for a null session alone; whether the
    // enrolment succeeded is learnt in OnEnrollConfirm.
    int result = m_session->Enroll(0, nullptr, own, kEnrollFlag);
    RT_INFO_TRACE("Chat.CChatMgrData::Enroll====" << result);
    return RT_OK;
}

void CChat::OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aServerID,
                            const CBrenSID& aTopServerID) {
    if (aResult != RT_OK) {
        Detach(0);
        return;
    }
    m_ownRecord = CSessRosterInfo(aUserID, 0, CRtString());
    m_serverId = aServerID;
    m_topServerId = aTopServerID;
    // Starts at 0 so that a missing session counts as security off. A zero leaves the chat option
    // untouched instead of writing it.
    int security = 0;
    if (m_session.Get()) m_session->GetOption(OPT_CONF_SECURITY, &security);
    if (security != 0) m_session->SetOption(OPT_CHAT_SECURITY, &security);
}

void CChat::OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) {
    RT_INFO_TRACE_THIS("CSessInstance::OnChannelUpdate Enter");
    // A null array is treated as an empty one whatever the count says. If a name is announced
    // again, the later id replaces the earlier one.
    for (unsigned int i = 0; aUpdates && i < aCount; ++i) {
        const CBrenChannel& channel = aUpdates[i].m_channel;
        if (channel.m_data == kAllUserChannel) {
            m_allUserChannel = channel.m_channelId;
        } else if (channel.m_data == kAllChannel) {
            m_allChannel = channel.m_channelId;
        }
    }
    RT_INFO_TRACE_THIS("Chat.ChannelUpdate.ChanelID=" << m_allUserChannel);
}

void CChat::OnRosterUpdate(unsigned int aCount, const CUpdateSessRoster* aUpdates) {
    for (unsigned int i = 0; aUpdates && i < aCount; ++i) {
        const CBrenSID& id = aUpdates[i].m_record.GetUserId();
        // Records are kept per node, not per full id: a second add for node 5 under another user
        // id is ignored until node 5 has been deleted. Skipping it also keeps the owned record
        // from being overwritten and lost.
        const unsigned int node = NodeOf(id);
        if (aUpdates[i].m_action == UPDATE_TYPE_ADD) {
            if (m_users.count(node)) continue;  // the first add of a node stays
            tagChatUserInfo* user = new tagChatUserInfo;
            user->m_nodeId = node;
            user->m_userId = id;
            m_users[node] = user;
        } else if (aUpdates[i].m_action == UPDATE_TYPE_DELETE) {
            auto it = m_users.find(node);
            // A delete for a node that was never added is ignored.
            if (it == m_users.end()) continue;
            delete it->second;
            m_users.erase(it);
        }
    }
}

// Gives 0 without a session. The value goes into the trace lines and does not decide how a message
// is sent.
int CChat::SecurityOption() const {
    int value = 0;
    if (m_session.Get()) m_session->GetOption(OPT_CHAT_SECURITY, &value);
    return value;
}

// Uses m_session without a test, so callers check it first, as SendData does. The const_cast is
// there because the session takes a non-const pointer.
int CChat::Send(const CBrenSID& aDestination, const CRtString& aEncoded) {
    int result = m_session->SendData(
        aDestination, DP_HIGH, kDataFlag, static_cast<unsigned int>(aEncoded.size()),
        reinterpret_cast<unsigned char*>(const_cast<char*>(aEncoded.data())));
    RT_INFO_TRACE_THIS("CChatMgrData::SendData, Send ReturnCode=" << result);
    return result;
}

// Without a session nothing is sent, yet the answer is RT_OK. Otherwise it is the argument error,
// the encoding error or the session's own result.
int CChat::SendData(unsigned int aUserId, const char* aSender, int aSenderLength,
                    const char* aMessage, int aMessageLength, bool aToAll) {
    if (!m_session.Get()) {
        RT_WARNING_TRACE_THIS("CChat::SendData, session is NULL");
        return RT_OK;
    }
    // A null text is accepted with length 0 and becomes an empty string. Negative lengths must
    // stop here: assign would take them as huge unsigned counts.
    if (aSenderLength < 0 || aMessageLength < 0 || (!aSender && aSenderLength) ||
        (!aMessage && aMessageLength)) {
        RT_WARNING_TRACE_THIS("CChat::SendData, bad text lengths " << aSenderLength << " "
                                                                   << aMessageLength);
        return RT_ERROR_INVALID_ARG;
    }
    CChatDataPdu pdu;
    pdu.m_cSender.assign(aSender ? aSender : "", aSenderLength);
    pdu.m_cMessage.assign(aMessage ? aMessage : "", aMessageLength);
    pdu.m_byNotifyCode = 0;
    RT_WARNING_TRACE_THIS("CChatMgrData::SendData, Chat.Sec =" << SecurityOption());
    pdu.m_bBroadcast = aToAll ? 1 : 0;
    // Sized from the filled-in PDU, so its fields have to be set before this point.
    CRtMessageBlock block(pdu.GetLength());
    int encoded = pdu.Encode(block);
    if (encoded != RT_OK) {
        if (aToAll) {
            RT_WARNING_TRACE_THIS("CChatMgrData::SendData, Encode ret=" << encoded);
        } else {
            RT_WARNING_TRACE_THIS("CChatSession::SendChat, Encode ret=" << encoded);
        }
        return encoded;
    }
    // aUserId plays no part in a broadcast.
    if (aToAll) return Send(m_allUserChannel, block.FlattenChained());

    // The roster turns a node id into the user's full id. A node it does not hold is not an error:
    // the number is used as given.
    unsigned int destination = aUserId;
    auto it = m_users.find(aUserId);
    if (it != m_users.end()) destination = it->second->m_userId.GetBuffer();
    CBrenSID target(destination);
    // The target was built from a bare number, so the virtual IP is copied from our own confirmed
    // id.
    target.SetVirtualIP(m_ownRecord.GetUserId().GetVirtualIP());
    return Send(target, block.FlattenChained());
}

void CChat::OnReceiveData(const CBrenSID& aSrcID, const CBrenSID&, DATA_Priority, unsigned int,
                          unsigned int aLength, unsigned char* aData) {
    RT_WARNING_TRACE_THIS("CChatMgrData::OnReceiveData, Chat.Sec =" << SecurityOption());
    CChatDataPdu pdu;
    // Starts as a failure so that null data leaves by the same path as a PDU that does not decode.
    int decoded = RT_ERROR_FAILURE;
    if (aData) {
        CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aData), 0, aLength);
        decoded = pdu.Decode(block);
    }
    if (decoded != RT_OK) {
        RT_WARNING_TRACE_THIS("CChatMgrData::OnReceiveData, decode ret=" << decoded);
        return;
    }
    // A notify code does not end the handling: the sink gets the permission first and then the
    // message as well.
    if (pdu.m_byNotifyCode != 0 && m_pSink) m_pSink->OnReceivePermission(pdu.m_byNotifyCode);

    // Works in bytes. "Hi" followed by the marker is 4 + 12 = 16 bytes; the marker is found at 4
    // and the text is cut to those 4 bytes.
    const std::string::size_type marker = pdu.m_cMessage.find(EndMarker());
    if (marker != std::string::npos) pdu.m_cMessage.resize(marker);
    if (!m_pSink) return;

    const unsigned int sourceNode = NodeOf(aSrcID);
    // The PDU's sender text is the sender's own claim: the roster's name for the source
    // node is what the conference knows, so it is shown whenever the store holds one.
    CRtString sender = pdu.m_cSender;
    // The look-up's own result is not used. The record starts out blank, and comparing its node
    // with the source shows whether it is the right one; an empty name leaves the PDU's text in
    // place.
    if (m_pConfData) {
        CBrenRosterInfo known;
        m_pConfData->GetRosterInfo(sourceNode, known);
        if (NodeOf(known.GetUserId()) == sourceNode && !known.GetImUserName().empty())
            sender = known.GetImUserName();
    }
    // Lengths only: message texts stay out of the log.
    RT_INFO_TRACE("Chat.CChatMgrData::OnReceiveData,strMsg="
                  << static_cast<void*>(m_pSink) << "||pdu.m_cSender:" << sender.size()
                  << "pdu.m_cMessage:" << pdu.m_cMessage.size());
    // Both pointers lead into local strings that die when this method returns, so a sink that
    // keeps the texts must copy them. The lengths are in bytes.
    m_pSink->OnReceiveData(sourceNode, sender.data(), static_cast<int>(sender.size()),
                           pdu.m_cMessage.data(), static_cast<int>(pdu.m_cMessage.size()),
                           pdu.m_bBroadcast != 0);
}
