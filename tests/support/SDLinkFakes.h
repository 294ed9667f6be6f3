/*
 * Stands in for the group, the service and the provider that client links call, so a test can
 * drive the links by hand. LinkHosts installs the service and provider; a link's connect is then
 * only recorded, and the test reports the outcome to the recorded sink. An accepted connection
 * enters through LinkService::Accept and waits among the temporary links until it is removed or
 * times out. LinkGroup builds on TestGroup, keeps peer links by address and notes what the links
 * tell it. Service and provider are set through global setters, so the links of a process share
 * one pair at a time.
 */
#ifndef SD_LINK_FAKES_H
#define SD_LINK_FAKES_H

#include <list>
#include <map>
#include <string>
#include <vector>

#include "Common/connmgr/IConnProvider.h"
#include "Common/sdcommon/CSD2Server.h"
#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/CSDCliUser.h"
#include "Common/sdcommon/CSDCliUserHosts.h"
#include "support/QuietConnProvider.h"
#include "support/SDEngineFakes.h"
#include "util/h/RtConnectionInterface.h"

// Stand-ins for what the shared-data links talk to: the client group, the service and the
// connection provider. Each lives on the thread the test runs the links on; nothing is locked.
namespace sdlinkfakes {

// A recording connection that also knows its peer's address and whether it was closed.
class PeerConnection : public sdfakes::RecordingConnection {
public:
    explicit PeerConnection(const char* aPeerHost = "10.1.2.3", unsigned short aPeerPort = 40000)
        : m_peer(aPeerHost, aPeerPort, NET_PROTOCOL_TCP) {}
    RtResult Initialize(IConnectionSink* aSink) override {
        sink = aSink;
        return RT_OK;
    }
    RtResult Disconnect(int) override {
        ++disconnects;
        sink = nullptr;
        return RT_OK;
    }
    RtResult GetOption(unsigned int aCommand, void* aArg) override {
        // For this one option aArg must point to a TransportAddress; other commands leave it
        // untouched.
        if (aCommand != RT_OPT_TRANSPORT_PEER_ADDR) return RT_ERROR_NOT_IMPLEMENTED;
        *static_cast<TransportAddress*>(aArg) = m_peer;
        return RT_OK;
    }
    std::vector<unsigned short> Types() const {
        std::vector<unsigned short> types;
        for (const std::string& bytes : sent) types.push_back(sdfakes::TypeOf(bytes));
        return types;
    }

    IConnectionSink* sink = nullptr;
    int disconnects = 0;

private:
    TransportAddress m_peer;
};

// Records connects and cancels; the test reports the outcome to the sink itself.
class RecordingProvider : public QuietConnProvider {
public:
    struct Attempt {
        IConnProviderSink* sink;
        std::vector<TransportAddress> addresses;
        Event_Type type;
    };
    RtResult Connect(IConnProviderSink*, unsigned int, const TransportAddress*, Event_Type,
                     CRtTimeValue*, int) override {
        return RT_ERROR_NOT_IMPLEMENTED;
    }
    RtResult ConnectData(IConnProviderSink* aSink, unsigned int aNumber,
                         TransportAddress* aAddresses, Event_Type aType) override {
        // Recorded before `refuse` is returned, so a refused attempt shows too. The addresses are
        // copied out of the caller's array: aNumber 2 takes aAddresses[0] and aAddresses[1].
        attempts.push_back(Attempt{aSink, {aAddresses, aAddresses + aNumber}, aType});
        return refuse;
    }
    RtResult CancelConnect(IConnProviderSink* aSink, TransportAddress*, int) override {
        // The attempt stays in `attempts`, which keeps the full history; match the two by sink.
        cancelled.push_back(aSink);
        return RT_OK;
    }

    std::vector<Attempt> attempts;
    std::vector<IConnProviderSink*> cancelled;
    RtResult refuse = RT_OK;
};

// A client group on the group base: it keeps peer links by address as the real one does, and
// records every call the links make of it.
class LinkGroup : public sdfakes::TestGroup, public ISDCliUserGroup {
public:
    struct Ping {
        int result;
        unsigned int serverID;
        std::vector<TransportAddress> addresses;
        TransportAddress root;
    };

    explicit LinkGroup(const char* aGroupID = "conf-1") : sdfakes::TestGroup(aGroupID) {}

    CSDGroup* GetGroupBase() override { return this; }
    const CBrenRosterInfo& GetRosterInfo() const override { return roster; }
    const CCmUserID& GetUserID() const override { return userID; }
    void OnPingResult(int aResult, unsigned int aServerID, unsigned short aNumber,
                      const TransportAddress* aAddrs, const TransportAddress& aRoot) override {
        pings.push_back(Ping{aResult, aServerID, {aAddrs, aAddrs + aNumber}, aRoot});
    }
    void OnServerAuthentic(int aResult) override { authentics.push_back(aResult); }
    int OnServerDisconect() override {
        // Counted first, so the hook already sees this call in `disconnects`.
        ++disconnects;
        if (onDisconnect) onDisconnect();
        return RT_OK;
    }
    void SetNodeID(const CBrenSID& aId) override {
        // Saved before the overwrite, so that GetOldNodeID can still answer the earlier ID: going
        // from 5 to 9 leaves oldID at 5.
        oldID = m_localPortID;
        m_localPortID = aId;
    }
    const CBrenSID& GetOldNodeID() const override { return oldID; }
    void OnDataPushResult(unsigned int aFileHandle, unsigned int aBlockID, int aResult) override {
        pushResults.push_back({aFileHandle, aBlockID, aResult});
    }
    void OnFileInfoRefused(unsigned int aFileHandle) override {
        refusedRecords.push_back(aFileHandle);
    }
    void GetP2PUserByAddr(const SDDataAddressItem& aItem, CSDCliUser*& aUser) override {
        // The address alone is the key, so a second request for the same host and port gets the
        // existing link even when its nodeID differs.
        std::string key = Key(aItem.address);
        auto found = peers.find(key);
        if (found == peers.end()) {
            CRtAutoPtr<CSDCliUser> link(new CSDCliUser(aItem.nodeID, this));
            // The link joins before it connects, so the group has been told of it by the time
            // Connect sets anything off.
            OnUserJoin(link.Get());
            link->SetSupportP2P(1);
            link->Connect(aItem.address);
            found = peers.emplace(key, link).first;
        }
        aUser = found->second.Get();
        // This reference is the caller's to release; the map's own lasts until OnUserLeav drops
        // the entry.
        aUser->AddReference();
    }
    void OnUserBehindWall(CSDCliUser* aUser) override { behindWall.push_back(aUser); }
    void OnUpdatep2pNodeID(const CBrenSID& aOldID, const CBrenSID& aNewID) override {
        moves.emplace_back(aOldID, aNewID);
        auto entry = m_id2sduser.find(aOldID);
        if (entry == m_id2sduser.end()) return;
        // Holds a reference over the erase, which could otherwise drop the last one before the
        // member is stored again.
        CRtAutoPtr<CSDUser> member = entry->second;
        m_id2sduser.erase(entry);
        // The new key is read from the member, not from aNewID, so the link must already carry its
        // new ID when it calls.
        m_id2sduser[member->GetNodeID()] = member;
    }
    void OnUserLeav(CSDUser* aUser) override {
        left.push_back(aUser);
        for (auto it = peers.begin(); it != peers.end(); ++it)
            if (it->second.Get() == aUser) {
                // The leaver is found by pointer, as no address is passed in. The erase
                // invalidates the iterator, so the loop has to stop here.
                peers.erase(it);
                break;
            }
        CSDGroup::OnUserLeav(aUser);
    }
    int HandleDataPullRqst(CSDDataPullRqst& aPdu) override {
        pulls.push_back(aPdu.GetBlockID());
        // By default a pull is only noted and answered with RT_OK; set serveRealPulls to have the
        // base handle it.
        return serveRealPulls ? CSDGroup::HandleDataPullRqst(aPdu) : RT_OK;
    }

    void SetGroupInfo(const CSDGroupInfo& aInfo) { m_groupInfo = aInfo; }
    CSDUser* Member(const CBrenSID& aId) { return FindSDUser(aId); }
    // Host "peer" with port 7000 gives "peer:7000".
    static std::string Key(const TransportAddress& aAddress) {
        return std::string(aAddress.m_strHost.c_str()) + ":" + std::to_string(aAddress.m_wPort);
    }

    CBrenRosterInfo roster;
    CCmUserID userID;
    CBrenSID oldID;
    std::vector<Ping> pings;
    std::vector<int> authentics;
    int disconnects = 0;
    std::function<void()> onDisconnect;
    struct PushResult {
        unsigned int fileHandle, blockID;
        int result;
    };
    std::vector<PushResult> pushResults;
    std::vector<unsigned int> refusedRecords;
    std::map<std::string, CRtAutoPtr<CSDCliUser>> peers;
    std::vector<CSDCliUser*> behindWall;
    std::vector<std::pair<CBrenSID, CBrenSID>> moves;
    // Raw pointers for identity checks; a member listed here may be gone already.
    std::vector<CSDUser*> left;
    std::vector<unsigned int> pulls;
    bool serveRealPulls = false;
};

// The service as the links see it: a group table, the temporary links and the link count.
class LinkService : public ISDCliUserService {
public:
    const TransportAddress& GetLocalAddress() const override { return local; }
    unsigned int GetCapability() const override { return 100; }
    // A found group is handed out with a reference added, which the caller must release; an
    // unknown ID gives null and RT_ERROR_NOT_FOUND.
    int FindGroup(const CRtString& aGroupID, ISDCliUserGroup*& aGroup) override {
        auto client = clientGroups.find(std::string(aGroupID.c_str()));
        if (client != clientGroups.end()) {
            client->second->AddReference();
            aGroup = client->second.Get();
            return RT_OK;
        }
        auto found = groups.find(std::string(aGroupID.c_str()));
        if (found == groups.end()) {
            aGroup = nullptr;
            return RT_ERROR_NOT_FOUND;
        }
        found->second->AddReference();
        aGroup = found->second.Get();
        return RT_OK;
    }
    void RemoveTmpUser(CSDUser* aUser) override {
        ++removeCalls;
        tmpUsers.remove_if([aUser](const CRtAutoPtr<CSDCliUser>& aLink) {
            return static_cast<CSDUser*>(aLink.Get()) == aUser;
        });
    }
    void Incp2pUser() override { ++links; }
    void Decp2pUser() override { --links; }

    // What the real service does with an accepted connection, its cap included.
    CSDCliUser* Accept(IConnection* aConnection) {
        // Looks at the count as it stands before this link: with maxLinks 30 a connection is taken
        // at 30 links and turned away at 31. Accept does not itself change `links`.
        if (links > maxLinks) {
            aConnection->Disconnect(0);
            ++refused;
            return nullptr;
        }
        CSDCliUser* link = new CSDCliUser(aConnection);
        // The list holds the link; the returned pointer is borrowed and good only while something
        // still holds a reference.
        tmpUsers.push_back(CRtAutoPtr<CSDCliUser>(link));
        return link;
    }
    // What its tick does with temporary links.
    void TimeOutTmpUsers() {
        for (auto it = tmpUsers.begin(); it != tmpUsers.end();) {
            if (!(*it)->IsTimeout()) {
                ++it;
                continue;
            }
            // Keeps the link alive past the erase. The entry leaves the list before Destory, so a
            // RemoveTmpUser made from inside that call would find nothing to remove and `it` stays
            // valid.
            CRtAutoPtr<CSDCliUser> link = *it;
            it = tmpUsers.erase(it);
            link->Destory();
        }
    }

    TransportAddress local{"127.0.0.1", 7000, NET_PROTOCOL_TCP};
    std::map<std::string, CRtAutoPtr<LinkGroup>> groups;
    // Real client groups, found before the fakes.
    std::map<std::string, CRtAutoPtr<CSDCliGroup>> clientGroups;
    std::list<CRtAutoPtr<CSDCliUser>> tmpUsers;
    int links = 0;
    int maxLinks = 30;
    int refused = 0;
    int removeCalls = 0;
};

// Installs a service and a provider for the links for its scope.
class LinkHosts {
public:
    LinkHosts(ISDCliUserService& aService, IConnProvider* aProvider) {
        SetSDCliUserService(&aService);
        CSDCliUser::SetConnProvider(aProvider);
    }
    ~LinkHosts() {
        // Sets null and does not restore earlier hosts, so after a nested scope ends the links
        // have neither service nor provider.
        SetSDCliUserService(nullptr);
        CSDCliUser::SetConnProvider(nullptr);
    }
};

}  // namespace sdlinkfakes

#endif
