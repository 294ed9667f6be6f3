#ifndef FAKE_SD_SERVICE_H
#define FAKE_SD_SERVICE_H

#include <map>
#include <string>
#include <vector>

#include "h/sharedata/ISDService.h"

// A shared-data service for the conference's tests, installed as the process's service for
// its scope. Its groups record every join and answer it as scripted: within the call, or
// later when the test calls AnswerJoin, after failing a given number of times. Used on one
// thread (the conference's).
class FakeSDService : public ISDService {
public:
    // The group's file service only registers its sink: blocks come with the session that
    // uses them.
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

        uint32_t AddReference() override { return ++refs; }
        uint32_t ReleaseReference() override {
            uint32_t left = --refs;
            if (left == 0) delete this;
            return left;
        }
        const CRtString& GetGroupID() const override { return id; }
        const CCmUserID& GetUserID() const override { return user; }
        int JoinGroup(const CSDGroupInfo& aInfo, const CBrenRosterInfo& aUser,
                      unsigned short aCount, const CRtString* aControllers,
                      int aSingle) override {
            joins.push_back({aInfo, aUser,
                             std::vector<CRtString>(aControllers, aControllers + aCount), aSingle});
            if (service.answerWithinCall) AnswerJoin();
            return RT_OK;
        }
        int LeaveGroup(unsigned int) override { return RT_OK; }
        void GetServerAddresses(std::vector<CRtString>&) const override {}
        ISDFileService* GetFileService() override { return this; }

        int Register(ISDFileServiceSink* aSink) override {
            fileSink = aSink;
            return RT_OK;
        }
        void Unregister() override { fileSink = nullptr; }
        unsigned int GetFileID4FM(const _GUID&) override { return 0; }
        unsigned int GetNewFileID(const CRtString&, unsigned int, unsigned int) override {
            return 0;
        }
        int ShareBlock(const CBrenSID&, unsigned int, unsigned int, unsigned int, unsigned char*,
                       SDDataPriority, int) override {
            return RT_OK;
        }
        int ShareBlockFirst(unsigned int, unsigned int) override { return RT_OK; }
        void CancelShare(unsigned int, unsigned int) override {}
        void CancelShare(unsigned int) override {}
        int RetrieveBlock(const CBrenSID&, unsigned int, unsigned int, SDDataPriority) override {
            return RT_OK;
        }
        void CancelRetrieve(const CBrenSID&, unsigned int, unsigned int, int) override {}
        void CancelRetrieve(const CBrenSID&, unsigned int, int) override {}
        const _GUID& GetFMFileID(unsigned int) override { return guid; }
        void SnapshotFile(unsigned int, const _GUID&) override {}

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
        uint32_t refs = 0;
        std::vector<Join> joins;
        _GUID guid{};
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
