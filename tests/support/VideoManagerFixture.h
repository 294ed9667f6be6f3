#ifndef VIDEO_MANAGER_FIXTURE_H
#define VIDEO_MANAGER_FIXTURE_H

#include <memory>
#include <string>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "conference/Video/CVideoManager.h"
#include "support/VideoManagerDoubles.h"

// One enrolled video manager over a recording session, with or without a recording sink, and
// the identifiers of a small conference: the local user (session index 3), another user, the
// server, and two camera channels with index byte 0.
namespace videotest {

constexpr unsigned kOwn = 0x07400103;  // the local session user
constexpr unsigned kOwnNode = 0x07400100;
constexpr unsigned kOther = 0x07400205;  // another participant's session user
constexpr unsigned kOtherNode = 0x07400200;
constexpr unsigned kServer = 0x07200100;
constexpr unsigned kChannel = 0x07500300;
constexpr unsigned kSecondChannel = 0x07500400;

enum class Sync { kNone, kSelfOn, kOtherOn, kOtherOff };

struct EnrolledManager {
    explicit EnrolledManager(bool aWithSink = true) {
        CBrenRosterInfo me;
        me.SetUserId(CBrenSID(kOwn));
        manager.SetUserInfo(me);
        if (aWithSink) manager.SetSink(&sink);
        manager.Attach(&session);
        manager.OnEnrollConfirm(0, CBrenSID(kOwn), CBrenSID(kServer), CBrenSID(kServer));
        Forget();
    }
    static CBrenResource Resource(unsigned aType, unsigned aValue, unsigned aOwner,
                                  unsigned aLast = 0) {
        CBrenResource resource;
        resource.m_type = static_cast<RESOURCE_TYPE>(aType);
        resource.SetValue(aValue);
        resource.m_ownerId = aOwner;
        resource.m_value2 = aLast;
        return resource;
    }
    void UpdateResource(CUpdateType aType, const CBrenResource& aResource) {
        CUpdateResource update(aType, aResource);
        manager.OnUpdateResource(1, &update);
    }
    void SetSync(Sync aSync) {
        if (aSync == Sync::kNone) return;
        const unsigned owner = aSync == Sync::kSelfOn ? kOwn : kOther;
        const unsigned value = aSync == Sync::kOtherOff ? 0 : CVideoManager::kSyncOnBit;
        UpdateResource(UPDATE_TYPE_ADD, Resource(CVideoManager::kResourceVideoSync, value, owner));
    }
    static CUpdateChannel Update(CUpdateType aType, unsigned aChannel, unsigned aOwner,
                                 uint32_t aWord, unsigned char aKind = 5,
                                 unsigned aRequester = kOther) {
        CUpdateChannel update(
            CBrenChannel(CBrenSID(aChannel), CBrenSID(aOwner), aKind, "cam", aWord), aType);
        update.m_requester = CBrenSID(aRequester);
        return update;
    }
    void Apply(const CUpdateChannel& aUpdate) { manager.OnChannelUpdate(1, &aUpdate); }
    void Add(unsigned aChannel, unsigned aOwner, uint32_t aWord) {
        Apply(Update(UPDATE_TYPE_ADD, aChannel, aOwner, aWord));
    }
    // The stored word, or -1 when the channel is not stored.
    long long Word(unsigned aChannel) {
        uint32_t word = 0;
        return manager.ChannelWord(aChannel, word) ? static_cast<long long>(word) : -1;
    }
    void Forget() {
        session.Forget();
        sink.Forget();
    }

    RecordingVideoSession session;
    RecordingVideoSink sink;
    CVideoManager manager;  // last: it goes first
};

}  // namespace videotest

#endif
