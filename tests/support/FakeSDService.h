#ifndef FAKE_SD_SERVICE_H
#define FAKE_SD_SERVICE_H

#include <pthread.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "h/sharedata/ISDService.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

// A shared-data service for the conference's tests, installed as the process's service for
// its scope. Its groups record every join and answer it as scripted: within the call, or
// later when the test calls AnswerJoin, after failing a given number of times. A group is its
// own file service: it records every call and the thread it came on (any thread), keeps a
// copy of each shared block and confirms as the real cache does. Joins and confirmations
// run on the conference's thread.
class FakeSDService : public ISDService {
public:
    enum { kMaxBlockLength = 33554432 };

    // One call of a group's file service, with the thread it came on. `count` is a new file's
    // block count or a shared block's length, `flag` toserver or removeCache, `data` a new
    // file's name or a shared block's bytes.
    struct FileCall {
        explicit FileCall(std::string aOp = std::string(), CBrenSID aUser = CBrenSID(),
                          unsigned int aFile = 0, unsigned int aBlock = 0)
            : op(std::move(aOp)), user(aUser), file(aFile), block(aBlock) {}

        std::string op;
        CBrenSID user;
        unsigned int file = 0;
        unsigned int block = 0;
        unsigned int count = 0;
        unsigned int priority = 0;
        int flag = 0;
        CRtString data;
        pthread_t thread{};
    };

    class Group : public ISDGroup, public ISDFileService {
    public:
        struct Join {
            CSDGroupInfo info;
            CBrenRosterInfo user;
            std::vector<CRtString> controllers;
            int singleServer;
        };

        Group(FakeSDService& aService, const CRtString& aID, const CCmUserID& aUser,
              ISDGroupSink* aSink)
            : service(aService), id(aID), user(aUser), sink(aSink) {}

        uint32_t AddReference() override {
            const pthread_t watch = watched.load();
            if (watch && pthread_equal(pthread_self(), watch)) ++refsOnWatched;
            return ++refs;
        }
        uint32_t ReleaseReference() override {
            uint32_t left = --refs;
            if (left == 0) delete this;
            return left;
        }
        const CRtString& GetGroupID() const override { return id; }
        const CCmUserID& GetUserID() const override { return user; }
        int JoinGroup(const CSDGroupInfo& aInfo, const CBrenRosterInfo& aUser,
                      unsigned short aCount, const CRtString* aControllers, int aSingle) override {
            joins.push_back({aInfo, aUser,
                             std::vector<CRtString>(aControllers, aControllers + aCount), aSingle});
            if (service.answerWithinCall) AnswerJoin();
            return RT_OK;
        }
        int LeaveGroup(unsigned int) override { return RT_OK; }
        void GetServerAddresses(std::vector<CRtString>&) const override {}
        ISDFileService* GetFileService() override { return this; }

        int Register(ISDFileServiceSink* aSink) override {
            Record(FileCall("Register"));
            fileSink = aSink;
            return RT_OK;
        }
        void Unregister() override { fileSink = nullptr; }
        unsigned int GetFileID4FM(const _GUID&) override { return 0; }
        unsigned int GetNewFileID(const CRtString& aName, unsigned int aBegin,
                                  unsigned int aCount) override {
            std::lock_guard<std::mutex> lock(mutex);
            unsigned int handle = nextFileHandle++;
            _GUID cacheID{};
            cacheID.Data1 = handle;
            cacheID.Data2 = 0x5d;
            cacheIDs[handle] = cacheID;
            FileCall call("GetNewFileID");
            call.file = handle;
            call.block = aBegin;
            call.count = aCount;
            call.data = aName;
            calls.push_back(Stamped(call));
            return handle;
        }
        // The cache keeps a copy of every block it takes: with toserver 0 it confirms within
        // the call, otherwise when the test releases the block.
        int ShareBlock(const CBrenSID& aUser, unsigned int aFile, unsigned int aBlock,
                       unsigned int aLength, unsigned char* aData, SDDataPriority aPriority,
                       int aToServer) override {
            FileCall call("ShareBlock", aUser, aFile, aBlock);
            call.priority = aPriority;
            call.flag = aToServer;
            call.count = aLength;
            if (aLength >= kMaxBlockLength) {
                Record(call);
                RT_ERROR_TRACE("FakeSDService: Assert failed: len < cmax_block_data_len");
                return RT_ERROR_INVALID_ARG;
            }
            if (keepCalls) call.data = CRtString(reinterpret_cast<const char*>(aData), aLength);
            Record(call);
            int result = shareResult;
            if (result != RT_OK) return result;
            if (!aToServer) {
                if (ISDFileServiceSink* listener = fileSink)
                    listener->OnShareBlockConfirm(this, aUser, aFile, aBlock, RT_OK);
            } else {
                std::lock_guard<std::mutex> lock(mutex);
                waitingShares.push_back(call);
            }
            return RT_OK;
        }
        int ShareBlockFirst(unsigned int aFile, unsigned int aBlock) override {
            Record(FileCall("ShareBlockFirst", CBrenSID(), aFile, aBlock));
            return RT_OK;
        }
        void CancelShare(unsigned int aFile, unsigned int aBlock) override {
            Record(FileCall("CancelShareBlock", CBrenSID(), aFile, aBlock));
        }
        void CancelShare(unsigned int aFile) override {
            Record(FileCall("CancelShareFile", CBrenSID(), aFile));
        }
        // Answered later, on the conference's thread, with bytes the test gives.
        int RetrieveBlock(const CBrenSID& aUser, unsigned int aFile, unsigned int aBlock,
                          SDDataPriority aPriority) override {
            FileCall call("RetrieveBlock", aUser, aFile, aBlock);
            call.priority = aPriority;
            Record(call);
            std::lock_guard<std::mutex> lock(mutex);
            waitingRetrieves.push_back(call);
            return RT_OK;
        }
        void CancelRetrieve(const CBrenSID& aUser, unsigned int aFile, unsigned int aBlock,
                            int aRemoveCache) override {
            FileCall call("CancelRetrieveBlock", aUser, aFile, aBlock);
            call.flag = aRemoveCache;
            Record(call);
        }
        void CancelRetrieve(const CBrenSID& aUser, unsigned int aFile, int aRemoveCache) override {
            FileCall call("CancelRetrieveFile", aUser, aFile);
            call.flag = aRemoveCache;
            Record(call);
        }
        const _GUID& GetFMFileID(unsigned int aFile) override {
            Record(FileCall("GetFMFileID", CBrenSID(), aFile));
            std::lock_guard<std::mutex> lock(mutex);
            auto it = cacheIDs.find(aFile);
            return it == cacheIDs.end() ? guid : it->second;
        }
        void SnapshotFile(unsigned int aFile, const _GUID& aCacheID) override {
            FileCall call("SnapshotFile", CBrenSID(), aFile);
            call.block = aCacheID.Data1;
            Record(call);
        }

        // The test's side of the file service; call them on the conference's thread.
        void ConfirmShare(size_t aWaiting, int aResult = RT_OK) {
            FileCall call;
            {
                std::lock_guard<std::mutex> lock(mutex);
                call = waitingShares.at(aWaiting);
                waitingShares.erase(waitingShares.begin() + static_cast<long>(aWaiting));
            }
            if (ISDFileServiceSink* listener = fileSink)
                listener->OnShareBlockConfirm(this, call.user, call.file, call.block, aResult);
        }
        void ConfirmRetrieve(size_t aWaiting, unsigned char* aData, unsigned int aLength) {
            FileCall call;
            {
                std::lock_guard<std::mutex> lock(mutex);
                call = waitingRetrieves.at(aWaiting);
                waitingRetrieves.erase(waitingRetrieves.begin() + static_cast<long>(aWaiting));
            }
            if (ISDFileServiceSink* listener = fileSink)
                listener->OnRetrieveBlockConfirm(this, call.user, call.file, call.block, aLength,
                                                 aData);
        }
        void ConfirmRetrieve(size_t aWaiting, CRtString aBytes) {
            ConfirmRetrieve(aWaiting, reinterpret_cast<unsigned char*>(&aBytes[0]),
                            static_cast<unsigned int>(aBytes.size()));
        }

        std::vector<FileCall> Calls(const std::string& aOp = std::string()) {
            std::lock_guard<std::mutex> lock(mutex);
            std::vector<FileCall> chosen;
            for (const FileCall& call : calls)
                if (aOp.empty() || call.op == aOp) chosen.push_back(call);
            return chosen;
        }
        size_t CountOf(const std::string& aOp) { return Calls(aOp).size(); }
        size_t WaitingRetrieves() {
            std::lock_guard<std::mutex> lock(mutex);
            return waitingRetrieves.size();
        }

        // The outcome of the latest join: a failure while failures are scripted, else 0.
        void AnswerJoin() {
            int result = RT_OK;
            if (service.failuresLeft > 0) {
                --service.failuresLeft;
                result = RT_ERROR_NOT_AVAILABLE;
            }
            if (sink) sink->OnJoinSDGroup(id, result);
        }

        FakeSDService& service;
        CRtString id;
        CCmUserID user;
        ISDGroupSink* sink;
        ISDFileServiceSink* fileSink = nullptr;
        std::atomic<uint32_t> refs{0};  // the sessions take references on their callers' threads
        // The real group counts its references on the main thread only: a test names another
        // thread here to count the references taken on it.
        std::atomic<pthread_t> watched{0};
        std::atomic<int> refsOnWatched{0};
        std::vector<Join> joins;
        _GUID guid{};
        std::atomic<int> shareResult{RT_OK};
        std::atomic<bool> keepCalls{true};  // off for benchmarks
        unsigned int nextFileHandle = 100;

    private:
        FileCall Stamped(FileCall aCall) {
            aCall.thread = pthread_self();
            return aCall;
        }
        void Record(const FileCall& aCall) {
            if (!keepCalls) return;
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(Stamped(aCall));
        }

        std::mutex mutex;
        std::vector<FileCall> calls;
        std::vector<FileCall> waitingShares;
        std::vector<FileCall> waitingRetrieves;
        std::map<unsigned int, _GUID> cacheIDs;
    };

    FakeSDService() : m_previous(ISDService::SetInstance(this)) {}
    ~FakeSDService() override { ISDService::SetInstance(m_previous); }

    int IsSupportP2P() const override { return p2pRunning; }
    int StartP2P(const TransportAddress& aAddress) override {
        p2pStarts.push_back(aAddress);
        p2pRunning = 1;
        return RT_OK;
    }
    const TransportAddress& GetLocalAddress() const override { return local; }
    void StoppP2P() override {
        ++p2pStops;
        p2pRunning = 0;
    }
    void StopService() override { ++stops; }
    CRtString GetNewGroupID() override { return "group"; }
    int CreateGroup(const CRtString& aID, const CCmUserID& aUser, ISDGroupSink* aSink,
                    ISDGroup*& aGroup) override {
        Group* group = new Group(*this, aID, aUser, aSink);
        group->AddReference();
        groups.push_back(group);
        aGroup = group;
        return RT_OK;
    }
    void DestoryGroup(ISDGroup* aGroup) override { destroyed.push_back(aGroup); }

    Group* LastGroup() { return groups.empty() ? nullptr : groups.back(); }

    bool answerWithinCall = false;
    int failuresLeft = 0;
    int p2pRunning = 0;
    int p2pStops = 0;
    int stops = 0;
    std::vector<TransportAddress> p2pStarts;
    std::vector<Group*> groups;  // not owned: the conferences hold them
    std::vector<ISDGroup*> destroyed;
    TransportAddress local;

private:
    ISDService* m_previous;
};

#endif
