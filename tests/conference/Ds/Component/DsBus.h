/*
 * Connects document components through an in-memory conference, so that a test decides when
 * traffic arrives. A component's send goes through its Session into the Bus queue, and Pump hands
 * it to the other participants' session sinks; what their components then report ends up as Event
 * copies in each participant's Sink. Stored blocks, file handles, roles and the encryption setting
 * live on the Bus and are common to its participants. A test calls Join, then Enrol, because
 * sending and allocating files are refused until a session is enrolled, and then alternates
 * commands with Pump.
 */
#ifndef DS_BUS_H
#define DS_BUS_H

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "conference/Annotation/AnnotationMgr.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdCloseDoc.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPage.h"
#include "conference/Ds/CDSCmdPageData.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSCmdRotatePage.h"
#include "conference/Ds/CDSCmdSwitchDoc.h"
#include "conference/Ds/CDSCmdSwitchPage.h"
#include "conference/Ds/CDSCmdSwitchPageStep.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/IDSComponent.h"
#include "h/SDKInterfaces/IConfData.h"
#include "util/confcli/ISessionClient.h"

// The document session and the shared data of one conference, for components in one process:
// what a participant sends reaches the others when the test pumps the bus; blocks are stored
// per (file, block) and retrievals answered on a pump; the cipher is a length-keeping XOR that
// honours the output capacity as the session core does. One thread.
namespace dsbus {

using Bytes = std::string;

class Bus;

class Session : public ISessionClient {
public:
    // Keeps a reference to the bus, which therefore has to outlive the session.
    Session(Bus& bus, unsigned node) : m_Bus(bus), node(node) {}

    uint32_t AddReference() override { return 1; }
    uint32_t ReleaseReference() override { return 1; }
    int OpenWith(ISessionClientSink* aSink) override {
        sink = aSink;
        return 0;
    }
    int Enroll(unsigned, const CBrenResource*, const CSessRosterInfo&, unsigned) override {
        // Counting is all that happens here: the session stays unenrolled until Bus::Enrol
        // confirms it, so a test can look at the state in between.
        ++enrolments;
        return 0;
    }
    int Detach(int) override {
        ++detaches;
        enrolled = false;
        return 0;
    }
    int UpdateResource(unsigned, CUpdateResource*) override { return 0; }
    int UpdateChannel(unsigned, const CUpdateChannel*) override { return 0; }
    int UpdateRoster(const CSessRosterInfo&) override { return 0; }
    int SetUseStatus(unsigned, unsigned, const CBrenSID&, const CBrenSID&) override { return 0; }
    int SendData(const CBrenSID& aDestID, DATA_Priority, unsigned, unsigned aLength,
                 unsigned char* aData) override;
    int SetOption(unsigned aType, void* aValue) override {
        // Reads the value as an int, so the caller has to pass the address of one whatever the
        // option is.
        options[aType] = *static_cast<int*>(aValue);
        return 0;
    }
    int GetOption(unsigned aType, void* aValue) override;
    int EncryptData(unsigned char* aIn, unsigned aLength, unsigned char* aOut,
                    unsigned& aOutLength) override {
        return Xor(aIn, aLength, aOut, aOutLength);
    }
    int DecryptData(unsigned char* aIn, unsigned aLength, unsigned char* aOut,
                    unsigned& aOutLength) override {
        // The same XOR undoes itself: 0x41 becomes 0x1B when encrypted, and 0x1B ^ 0x5A gives 0x41
        // again.
        return Xor(aIn, aLength, aOut, aOutLength);
    }
    int QueryUserID(const CBrenSID&) override { return 0; }
    int OpenWithShareSink(IShareDataSink* aSink) override {
        shareSink = aSink;
        return 0;
    }
    int AllocFileHandle(unsigned& aFile, const CRtString&, unsigned, unsigned) override;
    int SendShareData(unsigned aFile, unsigned aBlock, unsigned aLength, unsigned char* aData,
                      int) override;
    int ResendShareData(unsigned, unsigned) override { return 0; }
    int SetFirstShareData(unsigned aFile, unsigned aBlock) override {
        firstShare.emplace_back(aFile, aBlock);
        return 0;
    }
    int CancelShareData(unsigned, unsigned, unsigned) override { return 0; }
    int CancelAllShareData(unsigned) override { return 0; }
    int RetrieveShareData(unsigned aFile, unsigned aBlock, unsigned, RetrivePriviledge,
                          int) override;
    int CancelRetriveData(unsigned, unsigned, unsigned, int) override { return 0; }
    int CancelAllRetriveData(unsigned aFile, int) override;

    ISessionClientSink* sink = nullptr;
    IShareDataSink* shareSink = nullptr;
    int enrolments = 0;
    int detaches = 0;
    bool enrolled = false;
    std::map<unsigned, int> options;
    std::vector<Bytes> sent;  // every PDU, in order
    std::vector<std::pair<unsigned, unsigned>> retrieved;
    std::vector<std::pair<unsigned, unsigned>> firstShare;

private:
    // On entry aOutLength is the room in aOut, on success the number of bytes written. A refused
    // call writes nothing and leaves it as it was. Bytes are handled one at a time at the same
    // index, so aIn and aOut may be the same buffer.
    int Xor(unsigned char* aIn, unsigned aLength, unsigned char* aOut, unsigned& aOutLength) {
        if (aOutLength < aLength) return 10008;  // the session core's refusal of a short buffer
        for (unsigned i = 0; i < aLength; ++i) aOut[i] = aIn[i] ^ 0x5A;
        aOutLength = aLength;
        return 0;
    }

    Bus& m_Bus;

public:
    const unsigned node;
};

// The conference roster as the component asks it.
class ConfData : public IConfData {
public:
    void ClearAllRosterInfo() override {}
    void UpdateCBrenRosterInfo(const CBrenRosterInfo&, UpdateRosterInfoType) override {}
    const char* GetUserInfoXml() override { return ""; }
    bool GetHostInfo(CBrenRosterInfo&) override { return false; }
    // An id that never joined leaves aInfo as the caller passed it, so the caller can tell by the
    // user id that nothing was found.
    void GetRosterInfo(unsigned long aUserId, CBrenRosterInfo& aInfo) override {
        auto it = roles.find(static_cast<unsigned>(aUserId));
        if (it == roles.end()) return;
        aInfo.SetUserId(CBrenSID(static_cast<unsigned>(aUserId)));
        aInfo.SetRole(it->second);
    }
    std::map<unsigned, unsigned> roles;
};

// What a client keeps of the library's events: copies made during the call.
struct Event {
    // Fields that a command kind does not carry keep these defaults, so a 0 can mean "not part of
    // this event" as well as a real 0.
    int kind = 0;
    unsigned docId = 0;
    unsigned pageId = 0;
    long step = 0;
    int docType = 0;
    int pictureType = 0;
    int angle = 0;
    std::string title;
    Bytes bits;
    unsigned antId = 0;
    // Shared, so that copying an Event does not clone the annotation again: the copies point to
    // one object.
    std::shared_ptr<bvkconf::CBrenAntBase> annotation;
};

class Sink : public IDsSink {
public:
    void OnCommend(void* aCommand) override;
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (const Event& event : events) kinds.push_back(event.kind);
        return kinds;
    }
    // Searches from the newest event back and returns null when there is none of this kind. The
    // pointer leads into the events vector, so the next recorded event may invalidate it; use it
    // before pumping again.
    const Event* Last(int kind) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }
    int Count(int kind) const {
        int count = 0;
        for (const Event& event : events) count += event.kind == kind;
        return count;
    }
    std::vector<Event> events;
};

// One participant: its component on its own session.
struct Participant {
    Participant(Bus& bus, unsigned node, unsigned role);
    // Runs before the members are destroyed, so the component still has a live session and sink
    // while it is taken down.
    ~Participant() { IDSComponent::DestoryInstance(&component); }
    int Send(CDSCmdBase& command) { return component->SendCommend(&command); }

    Session session;
    Sink sink;
    IDSComponent* component = nullptr;
    CBrenRosterInfo roster;
};

class Bus {
public:
    // Pump and Deliver name kChannelAll as the channel of all they deliver, whichever destination
    // the sender chose.
    enum { kChannelAll = 0x7001, kChannelAllUser = 0x7002 };
    // The session names a sender by its session member: the node with the session's index.
    static CBrenSID Member(unsigned node) { return CBrenSID(node | 0x03); }

    // The role is entered in the roster before the participant is built, because its constructor
    // hands that roster to the component and attaches it. The reference stays valid when more
    // participants join, since the vector holds pointers. The participant is not enrolled yet.
    Participant& Join(unsigned node, unsigned role) {
        roster.roles[node] = role;
        m_Participants.push_back(std::make_unique<Participant>(*this, node, role));
        return *m_Participants.back();
    }
    // Confirms the enrolment and names the default channels, as the conference does.
    void Enrol(Participant& who) {
        // Set before the confirmation, so that whatever the component sends from inside
        // OnEnrollConfirm is accepted; with the flag still false SendData would answer 10015.
        who.session.enrolled = true;
        who.session.sink->OnEnrollConfirm(0, CBrenSID(who.session.node), CBrenSID(0x9000),
                                          CBrenSID(0x9001));
        CUpdateChannel channels[2];
        channels[0].m_action = UPDATE_TYPE_ADD;
        channels[0].m_channel.m_type = 30;
        channels[0].m_channel.m_data = "def_channel_all";
        channels[0].m_channel.m_channelId = CBrenSID(kChannelAll);
        // The copy takes over the action and type 30, so just the name and the id differ between
        // the two channels.
        channels[1] = channels[0];
        channels[1].m_channel.m_data = "def_channel_alluser";
        channels[1].m_channel.m_channelId = CBrenSID(kChannelAllUser);
        who.session.sink->OnChannelUpdate(2, channels);
    }
    // Delivers what is in flight, in order, until nothing is left (bounded).
    int Pump() {
        // Counts queue entries, not receivers: one message that reaches three participants adds 1.
        // Messages go before retrievals, so a block is looked up after the data in flight has been
        // handed out, including data sent in reply to it.
        int delivered = 0;
        for (int turn = 0; turn < 100000 && (!m_Data.empty() || !m_Retrievals.empty()); ++turn) {
            if (!m_Data.empty()) {
                // Copied and removed before delivery, because a component that answers from inside
                // OnReceiveData appends to this same queue.
                Message message = m_Data.front();
                m_Data.pop_front();
                for (auto& participant : m_Participants) {
                    // A sender does not get its own message back, and a participant whose
                    // component has not opened the session yet has no sink to receive it.
                    if (participant->session.node == message.from || !participant->session.sink)
                        continue;
                    // The sink gets a writable pointer, so each receiver has a copy of its own; a
                    // change made in place by one must not reach the next.
                    Bytes bytes = message.bytes;
                    participant->session.sink->OnReceiveData(
                        Member(message.from), CBrenSID(kChannelAll), static_cast<DATA_Priority>(0),
                        1, static_cast<unsigned>(bytes.size()),
                        reinterpret_cast<unsigned char*>(&bytes[0]));
                }
            } else {
                Retrieval retrieval = m_Retrievals.front();
                m_Retrievals.pop_front();
                auto it = blocks.find({retrieval.file, retrieval.block});
                // A block that was never stored is answered too, with length 0 and a null pointer,
                // so the requester still gets a confirmation. The lookup happens now and not at
                // the request, so a block stored in between is found.
                Bytes bytes = it == blocks.end() ? Bytes() : it->second;
                retrieval.to->shareSink->OnRetrieveShareDataConfirm(
                    retrieval.file, retrieval.block, static_cast<unsigned>(bytes.size()),
                    bytes.empty() ? nullptr : reinterpret_cast<unsigned char*>(&bytes[0]));
            }
            ++delivered;
        }
        return delivered;
    }
    // Hands bytes to one participant as if `from` had sent them.
    void Deliver(Participant& to, unsigned from, Bytes bytes) {
        // Goes straight to the sink inside this call, ahead of anything queued. The sender is
        // named by `from` exactly as given, without the index that Member adds, so a test can
        // imitate either form.
        to.session.sink->OnReceiveData(
            CBrenSID(from), CBrenSID(kChannelAll), static_cast<DATA_Priority>(0), 1,
            static_cast<unsigned>(bytes.size()), reinterpret_cast<unsigned char*>(&bytes[0]));
    }

    void Queue(unsigned from, Bytes bytes) { m_Data.push_back({from, std::move(bytes)}); }
    void QueueRetrieval(Session* to, unsigned file, unsigned block) {
        m_Retrievals.push_back({to, file, block});
    }
    void DropRetrievals(Session* to, unsigned file) {
        // Erasing returns the iterator after the removed entry, and that is where the loop goes
        // on; requests of other sessions or for other files keep their order.
        for (auto it = m_Retrievals.begin(); it != m_Retrievals.end();)
            it = it->to == to && it->file == file ? m_Retrievals.erase(it) : it + 1;
    }

    ConfData roster;
    std::map<std::pair<unsigned, unsigned>, Bytes> blocks;
    // One counter for the whole bus: two participants that allocate get 100 and 101, so their
    // blocks cannot collide in the shared map.
    unsigned nextFile = 100;
    // Returned by each session's GetOption for option 0x1102; the other options read as 0.
    int encrypt = 0;

private:
    struct Message {
        unsigned from;
        Bytes bytes;
    };
    struct Retrieval {
        Session* to;
        unsigned file;
        unsigned block;
    };
    // Held by pointer because components keep the addresses of their participant's session and
    // sink, which must not move when the vector grows.
    std::vector<std::unique_ptr<Participant>> m_Participants;
    std::deque<Message> m_Data;
    std::deque<Retrieval> m_Retrievals;
};

inline int Session::SendData(const CBrenSID& aDestID, DATA_Priority, unsigned, unsigned aLength,
                             unsigned char* aData) {
    // The destination is checked for being nonzero and then dropped, as the queue keeps just the
    // sender and the bytes. A refused send is not recorded in `sent` either.
    if (!enrolled || static_cast<unsigned>(aDestID) == 0) return 10015;
    sent.emplace_back(reinterpret_cast<const char*>(aData), aLength);
    m_Bus.Queue(node, sent.back());
    return 0;
}

inline int Session::GetOption(unsigned aType, void* aValue) {
    *static_cast<int*>(aValue) = aType == 0x1102 ? m_Bus.encrypt : 0;
    return 0;
}

inline int Session::AllocFileHandle(unsigned& aFile, const CRtString&, unsigned, unsigned) {
    if (!enrolled) return 10015;
    aFile = m_Bus.nextFile++;
    return 0;
}

inline int Session::SendShareData(unsigned aFile, unsigned aBlock, unsigned aLength,
                                  unsigned char* aData, int) {
    // Stores under (file, block) at once, without waiting for a pump; sending the same pair again
    // replaces the earlier bytes.
    m_Bus.blocks[{aFile, aBlock}] = Bytes(reinterpret_cast<const char*>(aData), aLength);
    return 0;
}

inline int Session::RetrieveShareData(unsigned aFile, unsigned aBlock, unsigned, RetrivePriviledge,
                                      int) {
    // Recorded for the test and queued; the answer arrives in a later Pump, never inside this
    // call, unless CancelAllRetriveData for the file removes it first.
    retrieved.emplace_back(aFile, aBlock);
    m_Bus.QueueRetrieval(this, aFile, aBlock);
    return 0;
}

inline int Session::CancelAllRetriveData(unsigned aFile, int) {
    m_Bus.DropRetrievals(this, aFile);
    return 0;
}

// Copies what the test needs, because the command and what it points to are taken to be valid just
// for this call. The kind decides which class the command is cast to, so a case must name the
// class that belongs to its kind.
inline void Sink::OnCommend(void* aCommand) {
    auto* base = static_cast<CDSCmdBase*>(aCommand);
    Event event;
    event.kind = base->GetCmdType();
    event.docType = base->GetDocType();
    switch (event.kind) {
        case DSCMD_NEWDOC: {
            auto* cmd = static_cast<CDSCmdNewDoc*>(base);
            event.docId = cmd->m_dwDocID;
            event.title = cmd->m_pszTitle ? cmd->m_pszTitle : "";
            break;
        }
        case DSCMD_NEWPAGE: {
            auto* cmd = static_cast<CDSCmdNewPage*>(base);
            event.docId = cmd->m_dwDocID;
            event.pageId = cmd->m_dwPageID;
            break;
        }
        case DSCMD_SWITCHDOC:
            event.docId = static_cast<CDSCmdSwitchDoc*>(base)->m_dwDocID;
            break;
        case DSCMD_SWITCHPAGE:
        // Both kinds are read through CDSCmdSwitchPage for document and page; the step is read for
        // the step kind alone, since a plain switch has no such field.
        case DSCMD_SWITCHPAGESTEP: {
            auto* cmd = static_cast<CDSCmdSwitchPage*>(base);
            event.docId = cmd->m_dwDocID;
            event.pageId = cmd->m_dwPageID;
            if (event.kind == DSCMD_SWITCHPAGESTEP)
                event.step = static_cast<CDSCmdSwitchPageStep*>(base)->m_lStepID;
            break;
        }
        case DSCMD_CLOSEDOC:
            event.docId = static_cast<CDSCmdCloseDoc*>(base)->m_dwDocID;
            break;
        case DSCMD_NEWANT: {
            auto* cmd = static_cast<CDSCmdNewAnt*>(base);
            auto* annotation = static_cast<bvkconf::CBrenAntBase*>(cmd->m_pAnnotation);
            event.docId = cmd->m_dwDocID;
            event.pageId = cmd->m_dwPageID;
            event.antId = annotation->GetAtnObjectID();
            // CloneObject fills an existing object, so an empty one of the same type is made
            // first. The event then owns it, and the test can inspect it after the component has
            // dropped its own annotation.
            bvkconf::CBrenAntBase* copy =
                CAnnotationMgr::CreateAnnotation(static_cast<unsigned>(annotation->GetAtnType()));
            annotation->CloneObject(copy);
            event.annotation.reset(copy);
            break;
        }
        case DSCMD_REMOVEANT: {
            auto* cmd = static_cast<CDSCmdRemoveAnt*>(base);
            event.docId = cmd->m_dwDocID;
            event.pageId = cmd->m_dwPageID;
            event.antId = cmd->m_dwAntID;
            break;
        }
        case DSCMD_PAGEDATA:
        case DSCMD_PAGESTEPDATA: {
            auto* cmd = static_cast<CDSCmdPageData*>(base);
            event.docId = cmd->m_dwDocID;
            event.pageId = cmd->m_dwPageID;
            event.pictureType = cmd->m_nPictureType;
            // Without data the bits stay empty. The explicit length keeps zero bytes inside a
            // picture.
            if (cmd->m_pData)
                event.bits.assign(reinterpret_cast<const char*>(cmd->m_pData), cmd->m_dwDataLen);
            break;
        }
        case DSCMD_ROTATEPAGE: {
            auto* cmd = static_cast<CDSCmdRotatePage*>(base);
            event.docId = static_cast<unsigned>(cmd->m_nDocID);
            event.pageId = static_cast<unsigned>(cmd->m_nPageID);
            event.angle = cmd->m_nAngle;
            break;
        }
        // Kinds without a case are still recorded, with kind and document type, so Kinds and Count
        // see them.
        default:
            break;
    }
    events.push_back(std::move(event));
}

// Attach comes last, so the component already has its sink, roster and user when it meets the
// session. It is given addresses inside this object, which is why a participant must stay where it
// was built.
inline Participant::Participant(Bus& bus, unsigned node, unsigned role) : session(bus, node) {
    IDSComponent::CreateInstance(&component);
    roster.SetUserId(CBrenSID(node));
    roster.SetRole(role);
    component->SetSink(&sink);
    component->SetConfData(&bus.roster);
    component->SetUserInfo(roster);
    component->Attach(&session);
}

}  // namespace dsbus

#endif
