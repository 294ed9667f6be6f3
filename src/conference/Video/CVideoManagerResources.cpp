// The three conference resources that steer video (send to the H.323 gateway, video sync,
// live video) and the application's operations that drive sync and live video.
#include <new>

#include "conference/Video/CVideoManager.h"
#include "util/h/BrenFlagWord.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

#define VIDEO_COMPONENT_PREFIX "32 AVComponent: "

// Applies a batch of resource changes in array order under m_mutex and collects the resulting sink
// and session work in calls. A failed entry is logged and the loop goes on with the next one. A
// null array changes nothing.
void CVideoManager::OnUpdateResource(unsigned int aCount, const CUpdateResource* aUpdates) {
    CVideoCalls calls;
    {
        Guard guard(m_mutex);
        for (unsigned int i = 0; aUpdates && i < aCount; ++i) {
            const CBrenResource& resource = aUpdates[i].m_record;
            switch (aUpdates[i].m_action) {
                case UPDATE_TYPE_ADD:
                    if (AddResource(resource, calls) != RT_OK)
                        RT_WARNING_TRACE_THIS("CVideoManager::OnUpdateResource, add res failed.");
                    break;
                case UPDATE_TYPE_DELETE:
                    if (RemoveResource(resource) != RT_OK)
                        RT_WARNING_TRACE_THIS(
                            "CVideoManager::OnUpdateResource, remove res failed.");
                    break;
                case UPDATE_TYPE_MODIFY:
                    if (ModifyResource(resource, calls) != RT_OK)
                        RT_WARNING_TRACE_THIS(
                            "CVideoManager::OnUpdateResource, modify res failed.");
                    break;
                default:
                    break;
            }
        }
    }
    // Runs after the guard's scope has closed. The queued work takes m_captureMutex and calls the
    // sink, and neither should happen with m_mutex held.
    calls.Run();
}

// Stores the resource and queues what follows from it. Adding a type that is already stored reuses
// the object and overwrites its content, so a repeated add does not leak. The caller must hold
// m_mutex and run aCalls after releasing it.
int CVideoManager::AddResource(const CBrenResource& aResource, CVideoCalls& aCalls) {
    const unsigned value = aResource.GetValue();
    RT_INFO_TRACE_THIS(VIDEO_COMPONENT_PREFIX "CVideoManager::AddResource, value: "
                       << value << ", ownid: " << aResource.m_ownerId
                       << ", type: " << static_cast<unsigned>(aResource.m_type));
    switch (static_cast<unsigned>(aResource.m_type)) {
        case kResourceSendTo323: {
            // The nothrow form yields null when memory runs out, which becomes an error code that
            // OnUpdateResource logs, instead of an exception leaving the loop halfway.
            if (!m_pResForSendTo323) m_pResForSendTo323 = new (std::nothrow) CBrenResource;
            if (!m_pResForSendTo323) {
                RT_ERROR_TRACE_THIS(VIDEO_COMPONENT_PREFIX
                                    "CVideoComponent::AddResource new m_pResForSendTo323 failed.");
                return RT_ERROR_OUT_OF_MEMORY;
            }
            RT_INFO_TRACE_THIS(
                VIDEO_COMPONENT_PREFIX "CVideoComponent::AddResource m_pResForSendTo323: "
                << value);
            *m_pResForSendTo323 = aResource;
            // Whether the channel is local, and which sink to call, are settled here under
            // m_mutex. The lambda runs later without that lock and works from these copies.
            const bool local = IsLocalChannel(value);
            IVideoSink* sink = m_pSink;
            aCalls.Add([this, sink, local, value] { ReinitialiseForGateway(sink, local, value); });
            return RT_OK;
        }
        case kResourceVideoSync:
            if (!m_pResForSyncVideo) m_pResForSyncVideo = new (std::nothrow) CBrenResource;
            if (!m_pResForSyncVideo) {
                RT_ERROR_TRACE_THIS(VIDEO_COMPONENT_PREFIX
                                    "CVideoManager::AddResource new m_pResForSyncVideo failed.");
                return RT_ERROR_OUT_OF_MEMORY;
            }
            *m_pResForSyncVideo = aResource;
            // Acts when sync is switched on by this user: the other channels' flags are then reset
            // through ModifyAllVideoChannels(0). Sync started by someone else, or a resource added
            // with the bit off, is just stored.
            if (BrenIsFlagSet(value, kSyncOnBit) && IsLocalId(aResource.m_ownerId))
                ModifyAllVideoChannels(0, aCalls);
            return RT_OK;
        case kResourceLiveVideo:
            if (!m_pResForLiveVideo) m_pResForLiveVideo = new (std::nothrow) CBrenResource;
            if (!m_pResForLiveVideo) {
                RT_ERROR_TRACE_THIS(VIDEO_COMPONENT_PREFIX
                                    "CVideoComponent::AddResource new m_pResForLiveVideo failed");
                return RT_ERROR_OUT_OF_MEMORY;
            }
            *m_pResForLiveVideo = aResource;
            return RT_OK;
        // Resource types that do not concern video are accepted silently, since the batch may
        // carry them.
        default:
            return RT_OK;
    }
}

// Frees the stored sync or live resource. The pointer is set to null because the add, modify and
// SetLiveVideo paths read null as "not present". Deleting a resource that was not stored is
// harmless, as delete accepts null. The result is RT_OK for other types too.
int CVideoManager::RemoveResource(const CBrenResource& aResource) {
    RT_INFO_TRACE_THIS(VIDEO_COMPONENT_PREFIX "CVideoManager::RemoveResource, value: "
                       << aResource.GetValue() << ", ownid: " << aResource.m_ownerId
                       << ", type: " << static_cast<unsigned>(aResource.m_type));
    switch (static_cast<unsigned>(aResource.m_type)) {
        case kResourceVideoSync:
            delete m_pResForSyncVideo;
            m_pResForSyncVideo = nullptr;
            break;
        case kResourceLiveVideo:
            delete m_pResForLiveVideo;
            m_pResForLiveVideo = nullptr;
            break;
        default:
            RT_INFO_TRACE_THIS(VIDEO_COMPONENT_PREFIX
                               "CVideoManager::RemoveResource no use or not support now.");
            break;
    }
    return RT_OK;
}

// Updates a resource that an earlier add has stored; without one, the three video types return
// RT_ERROR_NULL_POINTER. The old value has to be compared before the record is overwritten,
// because the gateway case depends on the change and not just on the new value.
int CVideoManager::ModifyResource(const CBrenResource& aResource, CVideoCalls& aCalls) {
    const unsigned value = aResource.GetValue();
    RT_INFO_TRACE_THIS(VIDEO_COMPONENT_PREFIX "CVideoManager::ModifyResource, value: "
                       << value << ", ownid: " << aResource.m_ownerId
                       << ", type: " << static_cast<unsigned>(aResource.m_type));
    switch (static_cast<unsigned>(aResource.m_type)) {
        case kResourceSendTo323: {
            if (!m_pResForSendTo323) {
                RT_ERROR_TRACE_THIS(VIDEO_COMPONENT_PREFIX
                                    "CVideoComponent::ModifyResource m_pResForSendTo323 NULL.");
                return RT_ERROR_NULL_POINTER;
            }
            RT_INFO_TRACE_THIS(
                VIDEO_COMPONENT_PREFIX "CVideoComponent::ModifyResource RESOURCE_SENDTO323_INFO: "
                << value);
            // Example: going from the local channel 5 to the remote channel 9 gives the sink
            // OnSendMyVideoTo323(0) and then OnSendTo323Channel(9, 1). With an unchanged value the
            // sink hears nothing, but the record is still replaced below.
            if (value != m_pResForSendTo323->GetValue()) {
                const bool wasLocal = IsLocalChannel(m_pResForSendTo323->GetValue());
                const bool isLocal = IsLocalChannel(value);
                IVideoSink* sink = m_pSink;
                // Only while the sending machinery exists, which the capture lock tells.
                aCalls.Add([this, sink, wasLocal, isLocal, value] {
                    {
                        // The inner scope releases the capture lock before the sink is called, so
                        // the application does not run under it.
                        Guard guard(m_captureMutex);
                        if (!m_pCapture) return;
                    }
                    if (!sink) return;
                    if (wasLocal) sink->OnSendMyVideoTo323(0);
                    if (isLocal) {
                        sink->OnSendMyVideoTo323(1);
                    } else {
                        RT_INFO_TRACE(VIDEO_COMPONENT_PREFIX
                                      "CVideoComponent::ModifyResource not local channel");
                        sink->OnSendTo323Channel(value, 1);
                    }
                });
            }
            *m_pResForSendTo323 = aResource;
            return RT_OK;
        }
        case kResourceVideoSync:
            if (!m_pResForSyncVideo) {
                RT_ERROR_TRACE_THIS(VIDEO_COMPONENT_PREFIX
                                    "CVideoManager::ModifyResource m_pResForSyncVideo NULL.");
                return RT_ERROR_NULL_POINTER;
            }
            *m_pResForSyncVideo = aResource;
            // Two of the four combinations act: this user switching sync on resets the channel
            // flags, and another user switching it off closes the videos. The other two just
            // update the stored record.
            if (BrenIsFlagSet(value, kSyncOnBit) && IsLocalId(aResource.m_ownerId))
                ModifyAllVideoChannels(0, aCalls);
            else if (!BrenIsFlagSet(value, kSyncOnBit) && !IsLocalId(aResource.m_ownerId))
                CloseAllVideo(aCalls);
            return RT_OK;
        case kResourceLiveVideo:
            if (!m_pResForLiveVideo) {
                RT_ERROR_TRACE_THIS(VIDEO_COMPONENT_PREFIX
                                    "CVideoManager::ModifyResource m_pResForLiveVideo NULL.");
                return RT_ERROR_NULL_POINTER;
            }
            // SetLiveVideo sends m_value2 as 1 for live on and 0 for live off, so a notice of live
            // off leaves the stored record as it was.
            if (aResource.m_value2 == 1) *m_pResForLiveVideo = aResource;
            return RT_OK;
        default:
            return RT_OK;
    }
}

// Starts or stops sync on one channel. The channel's own update is queued first, followed by those
// for the other channels when starting, and the whole set goes out once m_mutex is released. An
// unknown channel is logged and queues nothing.
void CVideoManager::SetVideoSync(unsigned long aChannelID, int aIsSync) {
    CVideoCalls calls;
    {
        Guard guard(m_mutex);
        RT_INFO_TRACE_THIS("CVideoManager::SetVideoSync , channelID = "
                           << aChannelID << " , isSync = " << aIsSync);
        const unsigned id = static_cast<unsigned>(aChannelID);
        CBrenChannel* channel = FindChannel(id);
        if (!channel) {
            RT_ERROR_TRACE_THIS(VIDEO_COMPONENT_PREFIX "CVideoManager::SetVideoSync , channelIDd = "
                                << aChannelID << " not exit");
        } else {
            if (aIsSync && IsLocalChannel(id)) {
                // Opens the gate in SendMyVideoData and makes the next frame set up the encoder
                // again, as OpenMyVideo does. This applies when the synced channel is the local
                // camera's.
                m_paused = false;
                m_reinitialise = true;
                SubVideoChannel(id, calls);
            } else if (!aIsSync) {
                // Done before saved is taken, so this change lasts, unlike the kMustSubscribe
                // change below.
                BrenClearFlag(channel->m_value, kSubscribed);
            }
            // Taken after the lasting changes above and before the temporary one, so restoring it
            // undoes nothing but the kMustSubscribe change.
            const uint32_t saved = channel->m_value;
            if (aIsSync)
                BrenSetFlag(channel->m_value, kMustSubscribe);
            else
                BrenClearFlag(channel->m_value, kMustSubscribe);
            QueueChannelUpdate(calls, *channel, UPDATE_TYPE_MODIFY, nullptr);
            // Must run while kMustSubscribe is still set on this channel: the loop skips channels
            // with that bit, which keeps the synced channel from being unsubscribed along with the
            // others.
            if (aIsSync) ModifyAllVideoChannels(1, calls);
            // The bit travels in the update only.
            channel->m_value = saved;
        }
    }
    calls.Run();
}

// Has two modes. With aMustSub set, it queues an unsubscribe for channels that are subscribed but
// not marked kMustSubscribe, unless IsVideoSync() holds. With 0, it clears the sync flags in the
// records themselves and queues an update for each non-null channel. The caller must hold m_mutex,
// since m_channels is walked and changed.
void CVideoManager::ModifyAllVideoChannels(int aMustSub, CVideoCalls& aCalls) {
    RT_INFO_TRACE_THIS(
        VIDEO_COMPONENT_PREFIX "CVideoManager::ModifyAllVideoChannels enter buse4MustSub: "
        << aMustSub);
    for (auto& entry : m_channels) {
        CBrenChannel* channel = entry.second;
        if (!channel) {
            RT_WARNING_TRACE_THIS("CVideoManager::ModifyAllVideoChannels iter NULL.");
            continue;
        }
        if (aMustSub) {
            if (!BrenIsFlagSet(channel->m_value, kMustSubscribe) &&
                BrenIsFlagSet(channel->m_value, kSubscribed) && !IsVideoSync()) {
                // The flag is cleared in a copy, so the update says unsubscribed while the record
                // in m_channels keeps kSubscribed.
                CBrenChannel copy = *channel;
                BrenClearFlag(copy.m_value, kSubscribed);
                QueueChannelUpdate(aCalls, copy, UPDATE_TYPE_MODIFY, nullptr);
            }
        } else {
            BrenClearFlag(channel->m_value, kMustSubscribe);
            // The local channel keeps its paused state, so ending the sync flags does not resume a
            // camera that was paused.
            if (!IsLocalChannel(entry.first.GetBuffer())) BrenClearFlag(channel->m_value, kPaused);
            QueueChannelUpdate(aCalls, *channel, UPDATE_TYPE_MODIFY, nullptr);
        }
    }
    RT_INFO_TRACE_THIS(VIDEO_COMPONENT_PREFIX "CVideoManager::ModifyAllVideoChannels Leave.");
}

// Works in steps: change the channel flag under m_mutex, send it without the lock, tell the sink,
// then update the live resource under the lock and send that. If the channel update fails, neither
// the sink nor the resource is touched.
void CVideoManager::SetLiveVideo(unsigned long aChannelID, int aIsLive) {
    // Holds its own reference to the session, so the object stays alive for both calls made after
    // m_mutex is released.
    CRtAutoPtr<ISessionClient> session;
    CBrenChannel copy;
    IVideoSink* sink = nullptr;
    {
        Guard guard(m_mutex);
        if (!m_pSession || !m_record) return;
        RT_INFO_TRACE_THIS("CVideoManager::SetLiveVideo , channelID = "
                           << aChannelID << " , isLive = " << aIsLive);
        CBrenChannel* channel = FindChannel(static_cast<unsigned>(aChannelID));
        if (!channel) {
            RT_ERROR_TRACE_THIS(
                "CVideoManager::SetLiveVideo not find  , channelID = " << aChannelID);
            return;
        }
        if (aIsLive)
            BrenSetFlag(channel->m_value, kLive);
        else
            BrenClearFlag(channel->m_value, kLive);
        // Snapshot for the session call: once the lock is gone, the record behind channel may
        // change or be removed.
        copy = *channel;
        session = m_pSession;
        sink = m_pSink;
    }
    CUpdateChannel update(copy, UPDATE_TYPE_MODIFY);
    if (session->UpdateChannel(1, &update) != RT_OK) {
        RT_ERROR_TRACE_THIS("CVideoManager::SetLiveVideo failed.");
        return;
    }
    if (sink) sink->OnChannelLiveUpdate(aChannelID, aIsLive != 0);
    CUpdateResource resourceUpdate;
    {
        Guard guard(m_mutex);
        // The resource is looked up only now, because OnUpdateResource may have added or removed
        // it while the lock was free. A first use is sent as an add, later ones as a modify.
        CUpdateType type = UPDATE_TYPE_MODIFY;
        if (!m_pResForLiveVideo) {
            m_pResForLiveVideo = new (std::nothrow) CBrenResource;
            if (!m_pResForLiveVideo) {
                RT_ERROR_TRACE_THIS("CVideoComponent::SetLiveChannel new CBrenResource failed.");
                return;
            }
            type = UPDATE_TYPE_ADD;
        }
        m_pResForLiveVideo->m_ownerId = m_ownUser.GetUserId().GetBuffer();
        m_pResForLiveVideo->m_type = static_cast<RESOURCE_TYPE>(kResourceLiveVideo);
        m_pResForLiveVideo->SetValue(static_cast<unsigned>(aChannelID));
        // ModifyResource tests this field for 1 on the receiving end.
        m_pResForLiveVideo->m_value2 = aIsLive ? 1 : 0;
        // The update is filled under the lock and sent after it, so a concurrent RemoveResource
        // can delete the stored object without affecting the send.
        resourceUpdate = CUpdateResource(type, *m_pResForLiveVideo);
    }
    if (session->UpdateResource(1, &resourceUpdate) != RT_OK)
        RT_ERROR_TRACE_THIS("CVideoComponent::SetLiveChannel UpdateResource failed.");
}
