// The video manager's channels: the store and its flag words, the local user's subscriptions
// and the users subscribed to the local channel.
#include <algorithm>
#include <new>

#include "Common/apppdu/CBrenAVCPduVideoParamInit.h"
#include "conference/Video/CVideoManager.h"
#include "conference/Video/VideoSizeTable.h"
#include "util/h/BrenFlagWord.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

namespace {

// Owners are matched and videos are looked up by this node part, while channel records are keyed
// by the whole id.
unsigned NodeOf(const CBrenSID& aId) { return aId.GetNodeId().GetBuffer(); }

// Bit b of the stored word becomes that of the incoming one.
void Merge(uint32_t& aStored, uint32_t aIncoming, uint32_t aBit) {
    // With a stored word of 5, an incoming 2 and bit 4, the stored word becomes 1: the bit is
    // cleared because the incoming word lacks it, and the incoming 2 is ignored because only aBit
    // is looked at.
    if (BrenIsFlagSet(aIncoming, aBit))
        BrenSetFlag(aStored, aBit);
    else
        BrenClearFlag(aStored, aBit);
}

// Bit b is set when the incoming word has it, and left otherwise.
void Copy(uint32_t& aStored, uint32_t aIncoming, uint32_t aBit) {
    // Unlike Merge, this can't clear a bit, so it suits a word that is being built up from zero.
    if (BrenIsFlagSet(aIncoming, aBit)) BrenSetFlag(aStored, aBit);
}

}  // namespace

// A true result means the update was queued, not that the session accepted it; a later failure
// reaches only the trace and aAlso. False means there is no session, and the caller must then log
// the failure itself, since nothing queued will do so.
bool CVideoManager::QueueChannelUpdate(CVideoCalls& aCalls, const CBrenChannel& aChannel,
                                       CUpdateType aType, const char* aFailure,
                                       std::function<void(int)> aAlso) {
    // The session is read here, while the lock is held, and travels with the call, so the call
    // never has to read m_pSession after the lock is gone.
    CRtAutoPtr<ISessionClient> session(m_pSession);
    if (!session.Get()) return false;
    // The channel is captured by value, so the update carries the word as it is now; later changes
    // to the record, or its deletion, don't reach it. Of aFailure only the pointer is captured, so
    // the text must outlive the call: pass a literal or a static array.
    aCalls.Add([session, aChannel, aType, aFailure, aAlso] {
        CUpdateChannel update(aChannel, aType);
        const int result = session->UpdateChannel(1, &update);
        if (result == RT_OK) return;
        if (aFailure) RT_ERROR_TRACE(aFailure);
        if (aAlso) aAlso(result);
    });
    return true;
}

// The stored bit changes at once, without waiting for the session's answer, and isn't rolled back
// if the queued update fails later. Without a session or a stored record nothing changes and the
// result is a failure.
int CVideoManager::ChangeSubscription(unsigned aChannelID, bool aSubscribe, CVideoCalls& aCalls) {
    if (!m_pSession) return RT_ERROR_FAILURE;
    RT_INFO_TRACE_THIS((aSubscribe ? "CVideoManager::SubVideoChannel , channelID = "
                                   : "CVideoManager::UnSubVideoChannel , channelID = ")
                       << aChannelID);
    CBrenChannel* channel = FindChannel(aChannelID);
    if (!channel) return RT_ERROR_FAILURE;
    if (aSubscribe)
        BrenSetFlag(channel->m_value, kSubscribed);
    else
        BrenClearFlag(channel->m_value, kSubscribed);
    // Queued after the bit has changed, because the update takes a snapshot of the record. The
    // result can be ignored: the session was checked on entry and the lock is still held.
    QueueChannelUpdate(aCalls, *channel,
                       aSubscribe ? UPDATE_TYPE_SUBSCRIBE : UPDATE_TYPE_UNSUBSCRIBE,
                       "CVideoManager::UpdateChannel failed.");
    return RT_OK;
}

int CVideoManager::SubVideoChannel(unsigned aChannelID, CVideoCalls& aCalls) {
    return ChangeSubscription(aChannelID, true, aCalls);
}

int CVideoManager::UnSubVideoChannel(unsigned aChannelID, CVideoCalls& aCalls) {
    return ChangeSubscription(aChannelID, false, aCalls);
}

// --- the application's operations -------------------------------------------------------

void CVideoManager::OpenVideo(unsigned long aVideoID) {
    // The queue is declared outside the guarded block so that it outlives the guard: the calls are
    // collected under the lock and run after its release. The other public operations here that
    // queue calls have the same shape.
    CVideoCalls calls;
    {
        Guard guard(m_mutex);
        OpenVideoLocked(aVideoID, calls);
    }
    calls.Run();
}

// Opens every stored channel whose id has aVideoID as its node part; with no match nothing is
// queued.
void CVideoManager::OpenVideoLocked(unsigned long aVideoID, CVideoCalls& aCalls) {
    RT_INFO_TRACE_THIS("CVideoManager::OpenVideo , videoID = " << aVideoID);
    // The keys are collected first and each record is looked up again in the loop below, so no map
    // iterator is held across the calls that work on the store.
    std::vector<CBrenSID> keys;
    for (const auto& entry : m_channels)
        if (NodeOf(entry.first) == aVideoID) keys.push_back(entry.first);
    IVideoSink* sink = m_pSink;
    // A video without a recorded choice gets false, that is, no hard decoder.
    auto hard = m_hardDecoder.find(aVideoID);
    const bool hardDecoder = hard != m_hardDecoder.end() && hard->second;
    for (const CBrenSID& key : keys) {
        auto it = m_channels.find(key);
        if (it == m_channels.end() || !it->second) continue;
        // This copy must come before SubVideoChannel, which sets kSubscribed in the record. The
        // sync test and the modify use the earlier word: from a stored 2, the subscribe carries 3
        // and the modify carries 2.
        const CBrenChannel before = *it->second;
        SubVideoChannel(key.GetBuffer(), aCalls);
        if (IsVideoNeedSync(before))
            QueueChannelUpdate(aCalls, before, UPDATE_TYPE_MODIFY, nullptr);
        // The sink was read under the lock and is captured as a pointer, because this runs after
        // the lock is released. The decoder choice follows NewThread within the same call, so the
        // two can't be queued apart.
        aCalls.Add([this, aVideoID, sink, hardDecoder] {
            m_threads.NewThread(aVideoID, sink);
            m_threads.SetHardDecoder(aVideoID, hardDecoder);
        });
    }
}

void CVideoManager::CloseVideo(unsigned long aVideoID) {
    CVideoCalls calls;
    {
        Guard guard(m_mutex);
        CloseVideoLocked(aVideoID, calls);
    }
    calls.Run();
}

// The record stays in the store; only its kSubscribed bit goes. Deleting it is left to
// RemoveVideoChannel, when the session reports the delete.
void CVideoManager::CloseVideoLocked(unsigned long aVideoID, CVideoCalls& aCalls) {
    RT_INFO_TRACE_THIS("CVideoManager::CloseVideo , videoID = " << aVideoID);
    std::vector<CBrenSID> keys;
    for (const auto& entry : m_channels)
        if (NodeOf(entry.first) == aVideoID) keys.push_back(entry.first);
    for (const CBrenSID& key : keys) {
        // The result is ignored on purpose of the flow: without a session the unsubscribe fails,
        // yet the decoder thread is still queued to stop.
        UnSubVideoChannel(key.GetBuffer(), aCalls);
        aCalls.Add([this, aVideoID] { m_threads.StopThread(aVideoID); });
    }
}

void CVideoManager::CloseAllVideo(CVideoCalls& aCalls) {
    RT_INFO_TRACE_THIS("CVideoManager::CloseAllVideo enter.");
    std::vector<CBrenSID> keys;
    for (const auto& entry : m_channels)
        if (entry.second) keys.push_back(entry.first);
    for (const CBrenSID& key : keys) {
        // The local channel is neither unsubscribed nor has a decoder thread stopped here, but the
        // sink is told of its closing like that of the others.
        if (!IsLocalChannel(key.GetBuffer())) CloseVideoLocked(key.GetBuffer(), aCalls);
        const unsigned long id = key.GetBuffer();
        ToSink(aCalls, [id](IVideoSink& aSink) { aSink.OnVideoClose(id); });
    }
    RT_INFO_TRACE_THIS("CVideoManager::CloseAllVideo leave.");
}

void CVideoManager::SetHardDecoder(unsigned long aVideoID, bool aHard) {
    Guard guard(m_mutex);
    // This only records the choice. OpenVideoLocked reads it when it queues a decoder thread, so
    // set it before opening the video; this call does not touch a thread that already runs.
    m_hardDecoder[aVideoID] = aHard;
}

// Only asks the session to add the channel. No record is made here: AddVideoChannel stores it, and
// learns the local channel's id, when the add comes back as an update.
void CVideoManager::CreateLocalChannel(int) {
    CVideoCalls calls;
    {
        Guard guard(m_mutex);
        RT_INFO_TRACE_THIS("CVideoManager::CreateLocalVideoChannel");
        m_cameraName.insert(m_cameraName.begin(), '\x01');
        // The channel goes out with a default-constructed id. Its word is 4 when the camera is
        // already closed and 0 otherwise, so a pause set before the channel existed isn't lost.
        const CBrenChannel channel(CBrenSID(), m_ownUser.GetUserId(), kVideoChannelType,
                                   m_cameraName, m_localPaused ? uint32_t{kPaused} : 0u);
        // Static because the queued call keeps just the pointer and runs after this block has
        // ended; an automatic array would be gone by then.
        static const char kFailure[] =
            "CVideoManager::CreateLocalVideoChannel, add a channnel failed.";
        if (!QueueChannelUpdate(calls, channel, UPDATE_TYPE_ADD, kFailure))
            RT_ERROR_TRACE_THIS(kFailure);
    }
    calls.Run();
}

// Asks the session to delete the channel but keeps the record, which RemoveVideoChannel frees when
// the delete update arrives. An id that is unknown or not the local channel's is ignored without a
// trace.
void CVideoManager::RemoveLocalChannel(unsigned long aChannelID) {
    CVideoCalls calls;
    {
        Guard guard(m_mutex);
        const unsigned id = static_cast<unsigned>(aChannelID);
        auto it = m_channels.find(CBrenSID(id));
        if (it == m_channels.end() || !it->second || !IsLocalChannel(id)) return;
        static const char kFailure[] = "CVideoManager::RemoveLocalChannel failed.";
        if (!QueueChannelUpdate(calls, *it->second, UPDATE_TYPE_DELETE, kFailure))
            RT_ERROR_TRACE_THIS(kFailure);
    }
    calls.Run();
}

void CVideoManager::SetLocalChannelPaused(bool aPaused) {
    CVideoCalls calls;
    {
        Guard guard(m_mutex);
        RT_INFO_TRACE_THIS("CVideoManager::SetLocalChannelPaused , paused = " << aPaused);
        // Kept even when no local channel is stored yet: CreateLocalChannel puts it into the new
        // channel's word and AddVideoChannel checks it again.
        m_localPaused = aPaused;
        auto it = m_channels.find(m_localChannelId);
        if (it != m_channels.end() && it->second && IsLocalChannel(m_localChannelId.GetBuffer()))
            SendLocalPause(*it->second, calls);
    }
    calls.Run();
}

bool CVideoManager::MarkLocalPause(CBrenChannel& aStored) {
    // Comparing with 0 turns the masked bit into a bool that can be matched with m_localPaused.
    // With a stored 5 and an open camera the word becomes 1 and the result is true; a second call
    // finds them equal and returns false.
    if ((BrenIsFlagSet(aStored.m_value, kPaused) != 0) == m_localPaused) return false;
    if (m_localPaused)
        BrenSetFlag(aStored.m_value, kPaused);
    else
        BrenClearFlag(aStored.m_value, kPaused);
    return true;
}

void CVideoManager::SendLocalPause(CBrenChannel& aStored, CVideoCalls& aCalls) {
    // Sending nothing when the record already agrees is what ends the exchange: the echo of our
    // own modify must not produce another one.
    if (!MarkLocalPause(aStored)) return;
    QueueChannelUpdate(aCalls, aStored, UPDATE_TYPE_MODIFY,
                       "CVideoManager::SetLocalChannelPaused, modify the channel failed.");
}

// --- channel updates from the session ----------------------------------------------------

void CVideoManager::OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) {
    CVideoCalls calls;
    {
        Guard guard(m_mutex);
        // A null array counts as an empty batch. The whole batch is applied under one hold of the
        // lock and fills one queue, so no other holder of the lock sees it half done.
        for (unsigned int i = 0; aUpdates && i < aCount; ++i)
            OnChannelUpdateItem(aUpdates[i], calls);
    }
    calls.Run();
}

// A failed item is only traced, so the rest of the batch is still handled.
void CVideoManager::OnChannelUpdateItem(const CUpdateChannel& aUpdate, CVideoCalls& aCalls) {
    const CBrenChannel& channel = aUpdate.m_channel;
    const unsigned long id = channel.m_channelId.GetBuffer();
    const unsigned long owner = NodeOf(channel.m_ownerId);
    switch (aUpdate.m_action) {
        case UPDATE_TYPE_ADD:
            // The device notice is queued ahead of whatever AddVideoChannel queues, and for video
            // channels only. On a delete it comes after the closing calls and for every channel
            // type.
            if (channel.m_type == kVideoChannelType)
                ToSink(aCalls,
                       [owner, id](IVideoSink& aSink) { aSink.OnDeviceUpdate(owner, id, 0); });
            if (AddVideoChannel(channel, aCalls) != RT_OK)
                RT_INFO_TRACE_THIS("CVideoManager::OnChannelUpdate, add channel: " << id
                                                                                   << " failed.");
            break;
        case UPDATE_TYPE_DELETE:
            if (RemoveVideoChannel(channel, aCalls) != RT_OK)
                RT_INFO_TRACE_THIS(
                    "CVideoManager::OnChannelUpdate, remove channel: " << id << " failed.");
            ToSink(aCalls, [owner, id](IVideoSink& aSink) { aSink.OnDeviceUpdate(owner, id, 1); });
            break;
        case UPDATE_TYPE_MODIFY:
            if (ModifyVideoChannel(channel, aCalls) != RT_OK)
                RT_INFO_TRACE_THIS(
                    "CVideoManager::OnChannelUpdate, modify channel: " << id << " failed.");
            break;
        case UPDATE_TYPE_SUBSCRIBE:
            if (OnSubVideoChannel(aUpdate, aCalls) != RT_OK)
                RT_INFO_TRACE_THIS("CVideoManager::OnChannelUpdate, sub channel: " << id
                                                                                   << " failed.");
            break;
        case UPDATE_TYPE_UNSUBSCRIBE:
            if (OnUnSubVideoChannel(aUpdate, aCalls) != RT_OK)
                RT_INFO_TRACE_THIS("CVideoManager::OnChannelUpdate, unsub channel: " << id
                                                                                     << " failed.");
            break;
        default:
            RT_INFO_TRACE_THIS("CVideoManager::OnChannelUpdate, CUpdateType is not support. ");
            break;
    }
}

int CVideoManager::AddVideoChannel(const CBrenChannel& aIncoming, CVideoCalls& aCalls) {
    const unsigned long id = aIncoming.m_channelId.GetBuffer();
    const unsigned long owner = NodeOf(aIncoming.m_ownerId);
    RT_STATE_TRACE_THIS("CVideoManager::AddVideoChannel channel: "
                        << id << ", type: " << static_cast<unsigned>(aIncoming.m_type)
                        << ", ownid: " << aIncoming.m_ownerId.GetBuffer()
                        << ", data: " << aIncoming.m_data);
    // Other channel types are a success, not an error, so the caller doesn't log a failure for
    // them.
    if (aIncoming.m_type != kVideoChannelType) {
        RT_INFO_TRACE_THIS("CVideoManager::AddVideoChannel no need to save.");
        return RT_OK;
    }
    // A reference to the map's slot: operator[] makes a null entry for a new id, and assigning to
    // stored fills it. A repeated add finds the old record and overwrites it in place instead of
    // leaking it.
    CBrenChannel*& stored = m_channels[aIncoming.m_channelId];
    if (!stored) stored = new (std::nothrow) CBrenChannel;
    if (!stored) {
        RT_ERROR_TRACE_THIS("CVideoManager::AddVideoChannel, Assert failed: pChannel");
        // Removes the null slot made above, so a failed allocation leaves no entry behind.
        m_channels.erase(aIncoming.m_channelId);
        return RT_ERROR_NOT_AVAILABLE;
    }
    *stored = aIncoming;
    // The word is rebuilt from zero with chosen bits rather than taken whole, so kCloseRequest and
    // kFullScreen are dropped. For another user's channel an incoming 149 (128 + 16 + 4 + 1) is
    // stored as 5.
    stored->m_value = 0;
    // Must come before the IsLocalChannel test further down, which has to see the id learned here.
    if (owner == NodeOf(m_ownUser.GetUserId())) {
        m_cameraName = aIncoming.m_data;
        m_localChannelId = aIncoming.m_channelId;
    }
    uint32_t& word = stored->m_value;
    const uint32_t in = aIncoming.m_value;
    Copy(word, in, kBit64);
    Copy(word, in, kMustSubscribe);
    IVideoSink* const sink = m_pSink;
    auto showIt = [&] {
        AddSinkCall(aCalls, sink, [owner, id](IVideoSink& aSink) { aSink.OnNewVideo(owner, id); });
    };
    // In this branch a channel is shown only if it is both must-subscribe and subscribed; in the
    // other one subscribed is enough. So an incoming 3 is shown either way, and an incoming 1 only
    // in the second.
    if (IsVideoSyncbySelf() || !IsVideoSync()) {
        BrenClearFlag(word, kCloseRequest | kPaused | kSubscribed);
        if (BrenIsFlagSet(in, kMustSubscribe) && BrenIsFlagSet(in, kSubscribed)) showIt();
    } else if (BrenIsFlagSet(in, kSubscribed)) {
        showIt();
    }
    // These copies follow the clearing above, which would otherwise wipe the paused and subscribed
    // bits again.
    Copy(word, in, kPaused);
    Copy(word, in, kSubscribed);
    Copy(word, in, kLive);
    if (IsLocalChannel(static_cast<unsigned>(id))) {
        // The camera may have changed while the add went round the server.
        SendLocalPause(*stored, aCalls);
        showIt();
    } else if (BrenIsFlagSet(word, kPaused)) {
        // Only a paused channel is reported; an unpaused one gets no call.
        AddSinkCall(aCalls, sink, [id](IVideoSink& aSink) { aSink.OnChannelPauseUpdate(id, 1); });
    }
    return RT_OK;
}

int CVideoManager::RemoveVideoChannel(const CBrenChannel& aIncoming, CVideoCalls& aCalls) {
    const unsigned long id = aIncoming.m_channelId.GetBuffer();
    RT_INFO_TRACE_THIS("CVideoManager::RemoveVideoChannel , channelID = "
                       << id << ", type: " << static_cast<unsigned>(aIncoming.m_type) << ", ownid: "
                       << aIncoming.m_ownerId.GetBuffer() << ", data: " << aIncoming.m_data);
    auto it = m_channels.find(aIncoming.m_channelId);
    // Channels of other types are never stored by AddVideoChannel, so a delete for an unknown id
    // is normal and succeeds.
    if (it == m_channels.end()) return RT_OK;
    // Done while the record still exists, because the unsubscribe looks it up and copies it into
    // the update.
    CloseVideoLocked(id, aCalls);
    ToSink(aCalls, [id](IVideoSink& aSink) { aSink.OnVideoClose(id); });
    it = m_channels.find(aIncoming.m_channelId);
    if (it != m_channels.end()) {
        // The store owns its records, so this is the place to free one. The calls already queued
        // hold copies or plain ids, not pointers to it.
        delete it->second;
        m_channels.erase(it);
    }
    return RT_OK;
}

// Takes the modify bit by bit, comparing old and new before each merge to decide what the sink
// hears. A merge moved ahead of its comparison would hide the change. An unknown channel is a
// failure, not an implied add.
int CVideoManager::ModifyVideoChannel(const CBrenChannel& aIncoming, CVideoCalls& aCalls) {
    const unsigned long id = aIncoming.m_channelId.GetBuffer();
    RT_INFO_TRACE_THIS("CVideoManager::ModifyVideoChannel , channelID = "
                       << id << ", type: " << static_cast<unsigned>(aIncoming.m_type) << ", ownid: "
                       << aIncoming.m_ownerId.GetBuffer() << ", data: " << aIncoming.m_data);
    auto it = m_channels.find(aIncoming.m_channelId);
    if (it == m_channels.end() || !it->second) return RT_ERROR_FAILURE;
    CBrenChannel& stored = *it->second;
    const unsigned long owner = NodeOf(stored.m_ownerId);
    const bool ownerIsLocal = IsLocalId(stored.m_ownerId.GetBuffer());
    uint32_t& word = stored.m_value;
    const uint32_t in = aIncoming.m_value;
    IVideoSink* const sink = m_pSink;
    // Both helpers only tell the sink. CloseVideoLocked is what unsubscribes and queues the
    // decoder thread's stop, so the branches below call it separately, and not for local video.
    auto show = [&] {
        AddSinkCall(aCalls, sink, [owner, id](IVideoSink& aSink) { aSink.OnNewVideo(owner, id); });
    };
    auto close = [&] {
        AddSinkCall(aCalls, sink, [id](IVideoSink& aSink) { aSink.OnVideoClose(id); });
    };

    if (stored.m_data != aIncoming.m_data) stored.m_data = aIncoming.m_data;
    // Taken before the merge, so that the sink hears of a pause only when it changes and not on
    // every modify.
    const bool wasPaused = BrenIsFlagSet(word, kPaused) != 0;
    Merge(word, in, kPaused);
    const bool paused = BrenIsFlagSet(word, kPaused) != 0;
    // The owner alone knows its camera. A modify that says otherwise (the echo of an older one,
    // or a host's modify of every channel) is answered with the camera as it stands, once the
    // record has taken the rest of the modify.
    const bool ownCameraRestated =
        IsLocalChannel(static_cast<unsigned>(id)) && MarkLocalPause(stored);
    if (!IsLocalChannel(static_cast<unsigned>(id)) && paused != wasPaused)
        AddSinkCall(aCalls, sink,
                    [id, paused](IVideoSink& aSink) { aSink.OnChannelPauseUpdate(id, paused); });
    if (!IsVideoSyncbySelf()) {
        // An incoming 3 marks the channel and shows it. A later 0 finds the stored 2, clears it
        // and closes the channel. The last branch closes a subscribed channel that isn't
        // must-subscribe while HasMustSubedChannel reports one that is.
        if (BrenIsFlagSet(in, kMustSubscribe)) {
            BrenSetFlag(word, kMustSubscribe);
            Merge(word, in, kFullScreen);
            if (BrenIsFlagSet(in, kSubscribed)) show();
        } else if (BrenIsFlagSet(word, kMustSubscribe)) {
            BrenClearFlag(word, kMustSubscribe);
            if (!ownerIsLocal) CloseVideoLocked(id, aCalls);
            close();
        } else if (HasMustSubedChannel() && BrenIsFlagSet(in, kSubscribed)) {
            if (!ownerIsLocal) CloseVideoLocked(id, aCalls);
            close();
        }
    }
    if (!IsVideoSyncbySelf() && IsVideoSync()) {
        const bool inSubscribed = BrenIsFlagSet(in, kSubscribed) != 0;
        const bool inClose = BrenIsFlagSet(in, kCloseRequest) != 0;
        // The stored bits are read before kSubscribed is merged below. From a stored 1, an
        // incoming 16 or 17 is a new close request and only tells the sink; merged first, the 16
        // would look unsubscribed and take the last branch.
        const bool storedSubscribed = BrenIsFlagSet(word, kSubscribed) != 0;
        const bool storedClose = BrenIsFlagSet(word, kCloseRequest) != 0;
        Merge(word, in, kFullScreen);
        // Tested before the subscribed bit, so a close request wins: an incoming 17 closes
        // although it also says subscribed, while a plain 1 shows the channel.
        if (!storedClose && inClose && storedSubscribed) {
            close();
        } else if (inSubscribed) {
            show();
        } else {
            if (!IsLocalChannel(static_cast<unsigned>(id))) CloseVideoLocked(id, aCalls);
            close();
        }
    }
    Merge(word, in, kSubscribed);
    // Compared before the merge of kLive, so only a change is reported: 1024 over a stored 0 gives
    // 1, 0 over a stored 1024 gives 0, and equal bits give no call.
    if (BrenIsFlagSet(in, kLive) && !BrenIsFlagSet(word, kLive))
        ToSink(aCalls, [id](IVideoSink& aSink) { aSink.OnChannelLiveUpdate(id, 1); });
    else if (BrenIsFlagSet(word, kLive) && !BrenIsFlagSet(in, kLive))
        ToSink(aCalls, [id](IVideoSink& aSink) { aSink.OnChannelLiveUpdate(id, 0); });
    Merge(word, in, kLive);
    // Last, so that the update carries the fully merged word. With an open camera and a stored 1,
    // an incoming 5 is put back to 1 and sent; when 1 comes back, nothing differs and no further
    // modify follows.
    if (ownCameraRestated)
        QueueChannelUpdate(aCalls, stored, UPDATE_TYPE_MODIFY,
                           "CVideoManager::SetLocalChannelPaused, modify the channel failed.");
    return RT_OK;
}

int CVideoManager::OnSubVideoChannel(const CUpdateChannel& aUpdate, CVideoCalls& aCalls) {
    RT_INFO_TRACE_THIS("CVideoManager::OnSubVideoChannel");
    // Only the local user's channel can have subscribers here, and without a sink there is nobody
    // to ask for pictures, so nothing is recorded.
    if (!IsLocalId(aUpdate.m_channel.m_ownerId.GetBuffer()) || !m_pSink) return RT_ERROR_FAILURE;
    const CBrenSID subscriber = aUpdate.m_requester;
    // Duplicates are not filtered: a user who subscribes twice is listed twice, and an ordinary
    // unsubscribe removes one entry.
    m_subscribers.push_back(subscriber);
    m_sending = true;
    ToSink(aCalls, [](IVideoSink& aSink) { aSink.OnOpenVideo(1); });

    // Read once into locals, since the members are atomics that can change between uses; both
    // table lookups and the trace then work on the same numbers.
    const int width = m_width, height = m_height;
    const int nearest = VideoSizeTable::NearestIndex(width, height);
    const int sizeType = VideoSizeTable::CodeOf(width, height);
    RT_WARNING_TRACE_THIS("CVideoLogiclmp::NotifyInitParamAndProperty, value:"
                          << SupportedWidth[nearest + 1] * SupportedHeight[nearest + 1]
                          << " m_height=" << height << " m_width" << width
                          << " nSizeType=" << sizeType);
    // Tells the new subscriber the picture's size and rate. The rate is cut to its low byte, so 15
    // stays 15 but 300 would go out as 44. The size goes in twice, as the type code and as the
    // table index nearest + 1.
    CBrenAVCPduVideoParamInit pdu(m_ownUser.GetUserId(), aUpdate.m_channel.m_channelId,
                                  static_cast<unsigned char>(sizeType), 0,
                                  static_cast<unsigned char>(m_frameRate & 0xFF), 0, 0, 0, 0, 0,
                                  static_cast<char>(nearest + 1), 0);
    CRtMessageBlock block(pdu.GetLength());
    // A failure here leaves the subscriber listed and sending switched on; only the parameters are
    // not sent.
    if (pdu.Encode(block) != RT_OK) {
        RT_WARNING_TRACE_THIS("CVideoManager::OnSubVideoChannel, Encode failed.");
        return RT_ERROR_FAILURE;
    }
    CRtAutoPtr<ISessionClient> session(m_pSession);
    if (!session.Get()) return RT_OK;
    // The bytes are copied out because the message block is a local that is gone when the call
    // runs.
    const CRtString bytes = block.FlattenChained();
    const unsigned long id = aUpdate.m_channel.m_channelId.GetBuffer();
    aCalls.Add([session, subscriber, bytes, id] {
        // SendData takes a non-const pointer, but a value captured by a lambda that isn't mutable
        // is const, so a writable copy is made.
        CRtString copy = bytes;
        const int result =
            session->SendData(subscriber, DP_HIGH, 1, static_cast<unsigned>(copy.size()),
                              reinterpret_cast<unsigned char*>(&copy[0]));
        if (result == RT_OK) return;
        RT_ERROR_TRACE("CVideoManager::OnSubVideoChannel, send pdu failed.");
        RT_INFO_TRACE("CVideoManager::OnChannelUpdate, sub channel: " << id << " failed.");
    });
    return RT_OK;
}

// Without a sync resource owned by the local user, sending stops when the last subscriber leaves.
// With one, the subscriber list doesn't decide.
int CVideoManager::OnUnSubVideoChannel(const CUpdateChannel& aUpdate, CVideoCalls& aCalls) {
    RT_INFO_TRACE_THIS("CVideoManager::OnUnSubVideoChannel");
    if (!IsLocalId(aUpdate.m_channel.m_ownerId.GetBuffer()) || !m_pSink) return RT_ERROR_FAILURE;
    const CBrenSID& subscriber = aUpdate.m_requester;
    IVideoSink* const sink = m_pSink;
    // Clears the flag before the sink call is queued, so m_sending is already false when the sink
    // is told.
    auto stopSending = [&] {
        m_sending = false;
        AddSinkCall(aCalls, sink, [](IVideoSink& aSink) { aSink.OnOpenVideo(0); });
    };
    if (m_pResForSyncVideo && IsLocalId(m_pResForSyncVideo->m_ownerId)) {
        RT_INFO_TRACE_THIS(
            "CVideoManager::OnUnSubVideoChannel value:" << m_pResForSyncVideo->GetValue());
        // An unsubscribe from any other node is accepted but changes nothing, and its entry stays
        // in the list.
        if (NodeOf(subscriber) != NodeOf(CBrenSID(m_pResForSyncVideo->m_ownerId))) return RT_OK;
        // A resource value of 8 lets sending stop and drops all subscribers at once; with 10 (8 +
        // 2) the keep bit is set and sending goes on.
        if (!BrenIsFlagSet(m_pResForSyncVideo->GetValue(), kSyncKeepBit) && m_sending) {
            m_subscribers.clear();
            stopSending();
        }
        return RT_OK;
    }
    auto it = std::find(m_subscribers.begin(), m_subscribers.end(), subscriber);
    if (it != m_subscribers.end()) m_subscribers.erase(it);
    // Checking m_sending keeps a late or unknown unsubscribe from telling the sink to stop a
    // second time.
    if (m_subscribers.empty() && m_sending) stopSending();
    return RT_OK;
}
