#ifndef TEST_SD_SERVER_H
#define TEST_SD_SERVER_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "Common/sdcommon/CSDGroup.h"
#include "Common/sdcommon/CSDUser.h"

class CRtIMConnProvider;
class TestProviderController;

// A shared-data server for tests, on 127.0.0.1 only, written from what clients expect of it:
// it takes connections whose preface names the shared-data kind (FF FE FD 02), joins a node to
// its group on 413 (answering 414 with a node id), stores pushed pieces (401) in its file cache
// in the server role and confirms each block (402), serves pulls (404) with pull-response
// pieces, a failure (406) or holders (408), answers file-info requests (418) with 423 and the
// record (410), passes every announced record (410) to the group's other nodes and all of them
// to a node that joins, and records 403, 407, 409, 410 and 411. Hooks drop a node's connection,
// refuse a joined node unasked and hold the push confirmations back. Its controller answers the
// group ping with its address.
//
// Every received PDU is untrusted: nothing but 413 is taken before a node has joined,
// undecodable or unknown PDUs are counted and dropped, and files, groups and links are capped.
//
// Threads: its provider, groups and links live on the network thread, which is also the file
// cache's caller thread, so a process holds at most one server and no client cache. Make and
// drop it on any other thread; the observers may be called from anywhere.
class TestSDServer : public IConnProviderSink {
public:
    enum { MAX_LINKS = 64, MAX_FILES_PER_GROUP = 256, SERVER_NUMBER = 9 };

    TestSDServer();
    ~TestSDServer() override;

    TransportAddress Address() const;
    // "127.0.0.1:port" of its controller, which answers a shared-data group ping (10113) with
    // this server's address (10114, result 0).
    CRtString ControllerAddress() const;
    TestProviderController& Controller() { return *m_controller; }
    CBrenSID ServerID() const { return CBrenSID(SERVER_NUMBER << 24 | 1); }

    // Closes the node's connection as a failing network would; false without such a node.
    bool Drop(const CBrenSID& aNode);
    // Sends the joined node a join response (414) with the failure, unasked, and keeps its
    // connection as it is; false without such a node.
    bool Refuse(const CBrenSID& aNode, int aResult);
    // While held, completed pushes are stored but not confirmed; releasing sends the held
    // confirmations in order.
    void HoldPushConfirms(bool aHold);

    // Received PDUs of the type from the node (0: every type); node 0 counts links that never
    // joined.
    size_t Count(const CBrenSID& aNode, unsigned short aType = 0) const;
    size_t BadTotal() const;
    std::vector<CBrenSID> Nodes(const CRtString& aGroupID) const;
    // The peer-to-peer listening addresses the group's nodes announced when they joined, of
    // those that announced one.
    std::vector<TransportAddress> Listeners(const CRtString& aGroupID) const;
    // The file records the group's nodes announced.
    std::vector<tagFileInfo> Files(const CRtString& aGroupID) const;
    // Bytes of a complete block the server holds; empty when it has none.
    std::string BlockBytes(const CRtString& aGroupID, unsigned int aFileHandle,
                           unsigned int aBlockID) const;
    bool WaitFor(const std::function<bool()>& aCondition,
                 std::chrono::milliseconds aLimit = std::chrono::milliseconds(5000)) const;

    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr* aPeer) override;

    class Link;
    class Group;
    // The network thread's, for the links.
    void OnLinkPdu(Link& aLink, unsigned short aType);
    void OnBad();
    void OnLinkGone(Link& aLink);
    Group* JoinGroup(const CSDGroupInfo& aInfo);
    CBrenSID NewNodeID();
    int IsHolding() const { return m_holding; }
    void HoldConfirm(std::function<void()> aSend) { m_heldConfirms.push_back(std::move(aSend)); }

private:
    void Changed();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::pair<unsigned int, unsigned short>, size_t> m_counts;
    size_t m_bad = 0;
    TransportAddress m_address;

    // The network thread's.
    std::unique_ptr<CRtIMConnProvider> m_provider;
    std::unique_ptr<TestProviderController> m_controller;
    std::vector<CRtAutoPtr<Link>> m_links;
    std::map<CRtString, CRtAutoPtr<Group>> m_groups;
    unsigned int m_nextSequence = 1;
    int m_holding = 0;
    std::vector<std::function<void()>> m_heldConfirms;
};

#endif
