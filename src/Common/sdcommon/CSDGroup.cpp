/*
 * Keeps the members and files of a sharing group and routes the shared-data PDUs that its links
 * receive. ProcessShareData decodes a PDU by type and calls its handler. File records become
 * entries in m_files, after which retrieves that waited for such a record are tried again. Members
 * are kept by node id with a counted reference, while file entries are raw pointers that the group
 * deletes. Calls to members and blocks can lead back into the group, so containers are copied,
 * swapped out or unlinked from before such calls.
 */
#include "Common/sdcommon/CSDGroup.h"

#include <cstring>
#include <iterator>

#include "util/filemanager/CFileManager.h"
#include "util/filemanager/FMFileID.h"
#include "util/h/RtDebug.h"

CSDGroup::CSDGroup(const CSDGroupInfo& aInfo) : m_groupInfo(aInfo), m_localPortID(0) {
    RT_INFO_TRACE_THIS("CSDGroup::CSDGroup, group=" << RtPeerText(GetGroupID()));
}

CSDGroup::~CSDGroup() {
    RT_INFO_TRACE_THIS("CSDGroup::~CSDGroup, group=" << RtPeerText(GetGroupID()));
    m_waitRetrieves.clear();
}

// Returns the handler's result, RT_ERROR_INVALID_ARG if decoding fails, or
// RT_ERROR_NOT_IMPLEMENTED for an unhandled type, which CSDCliUser::OnReceiveData tells apart from
// a failure. It decodes from aData itself, so a caller that needs the data afterwards must keep a
// copy.
int CSDGroup::ProcessShareData(unsigned short aType, CRtMessageBlock& aData) {
    auto decodeAndHandle = [&aData](auto& aPdu, auto aHandler) {
        if (RT_FAILED(aPdu.Decode(aData))) {
            RT_ERROR_TRACE(__FILE__ << ":" << __LINE__
                                    << " Assert failed: RT_SUCCEEDED(pdu.Decode(aData))");
            return static_cast<int>(RT_ERROR_INVALID_ARG);
        }
        return aHandler(aPdu);
    };
    switch (aType) {
        case CSDPduBase::TYPE_DATA_PULL_RQST: {
            CSDDataPullRqst pdu;
            return decodeAndHandle(pdu,
                                   [this](CSDDataPullRqst& p) { return HandleDataPullRqst(p); });
        }
        case CSDPduBase::TYPE_DATA_PULL_RSPN: {
            CSDDataPullRspn pdu;
            return decodeAndHandle(pdu,
                                   [this](CSDDataPullRspn& p) { return HandleDataPullRspn(p); });
        }
        case CSDPduBase::TYPE_DATA_PULL_RSPN_FAIL: {
            CSDDataPullRspnFail pdu;
            return decodeAndHandle(
                pdu, [this](CSDDataPullRspnFail& p) { return HandleDataPullRspnFail(p); });
        }
        case CSDPduBase::TYPE_DATA_PULL_ABORT: {
            CSDDataPullAbort pdu;
            return decodeAndHandle(pdu,
                                   [this](CSDDataPullAbort& p) { return HandleDataPullAbort(p); });
        }
        case CSDPduBase::TYPE_FILE_INFO_UPDATE: {
            CSDFileInfoUpdate pdu;
            return decodeAndHandle(
                pdu, [this](CSDFileInfoUpdate& p) { return HandleFileInfoUpdate(p); });
        }
        default:
            return RT_ERROR_NOT_IMPLEMENTED;
    }
}

int CSDGroup::HandleFileInfoUpdate(CSDFileInfoUpdate& aPdu) {
    RT_INFO_TRACE_THIS("CSDGroup::HandleFileInfoUpdate, nodeID=" << aPdu.GetsrcID() << ",fileInfos="
                                                                 << aPdu.GetFileInfos().size());
    OnUpdateFileInfo(aPdu.GetFileInfos());
    return RT_OK;
}

// A handle already present is skipped, so the first record for it stands until RemoveFile. The
// limit applies to new handles only: with one place left, three new records give one stored and
// two refused, reported once at the end.
void CSDGroup::OnUpdateFileInfo(const std::vector<tagFileInfo>& aInfos) {
    size_t refused = 0;
    for (const tagFileInfo& info : aInfos) {
        if (m_files.count(info.fileHandle)) continue;
        // The records come from the server: no more are kept than the cache holds files.
        if (m_files.size() >= CFileManager::cmax_check_files) {
            ++refused;
            continue;
        }
        // The map owns this entry; RemoveFile or Destory deletes it.
        m_files[info.fileHandle] = new CSDFileInfo(info);
        m_fileInfos.push_back(info);
        // Taken out first: asking again may make a retrieve wait once more, or fail it.
        std::list<_tagRetrieve> waiting;
        // The next position is fetched before the splice, which moves the node into the other
        // list; stepping on from it afterwards would walk the wrong list.
        for (auto it = m_waitRetrieves.begin(); it != m_waitRetrieves.end();) {
            auto next = std::next(it);
            if (it->fileHandle == info.fileHandle)
                waiting.splice(waiting.end(), m_waitRetrieves, it);
            it = next;
        }
        for (const _tagRetrieve& retrieve : waiting)
            RetrieveBlock(retrieve.requester, retrieve.fileHandle, retrieve.blockID,
                          retrieve.priority);
        RT_INFO_TRACE_THIS("CSDGroup::OnUpdateFileInfo, id-handle: "
                           << FMFileIDToString(info.fileID) << "--[" << info.fileHandle
                           << "], all:" << m_files.size() << " num = " << info.blockNum);
    }
    if (refused)
        RT_ERROR_TRACE_THIS("CSDGroup::OnUpdateFileInfo, file records refused: "
                            << refused << ", the group holds its most, " << m_files.size());
}

// Drops the entry and its record, then has the members detach from the file. An unknown handle
// skips the first two steps but still reaches the members.
void CSDGroup::RemoveFile(unsigned int aFileHandle) {
    auto entry = m_files.find(aFileHandle);
    if (entry != m_files.end()) {
        if (CSDFileInfo* info = entry->second) {
            if (info->m_file.Get()) {
                tagFileInfo temporary;
                temporary.fileID = info->fileID;
                temporary.flag = 1;
                info->m_file->UpdateFileInfo(temporary);
            }
            delete info;
        }
        m_files.erase(entry);
    }
    for (auto it = m_fileInfos.begin(); it != m_fileInfos.end(); ++it) {
        if (it->fileHandle == aFileHandle) {
            // Erasing invalidates the iterator, so the loop has to stop here.
            m_fileInfos.erase(it);
            break;
        }
    }
    // A member's detach may end it; walk a copy.
    std::vector<CRtAutoPtr<CSDUser>> users;
    for (auto& member : m_id2sduser) users.push_back(member.second);
    for (auto& user : users) user->DetachFile(aFileHandle);
}

// Files a member under its current node id and takes a reference to it. Joining again with the
// same object changes nothing, while a different object under the same id ends the earlier holder.
void CSDGroup::OnUserJoin(CSDUser* aUser) {
    RT_ASSERTE_RETURN_VOID(aUser);
    auto found = m_id2sduser.find(aUser->GetNodeID());
    if (found == m_id2sduser.end()) {
        m_id2sduser[aUser->GetNodeID()] = aUser;
    } else if (found->second.Get() != aUser) {
        // The old member is unlinked before its Destory, so an OnUserLeav made from there finds no
        // entry under this id; the local reference keeps the object alive meanwhile.
        CRtAutoPtr<CSDUser> old(found->second);
        m_id2sduser.erase(found);
        RT_WARNING_TRACE_THIS("CSDGroup::OnUserJoin, duplicate userid, destory old, old Info: "
                              << RtPeerText(old->GetDumpInfo()));
        old->Destory();
        m_id2sduser[aUser->GetNodeID()] = aUser;
    }
    RT_INFO_TRACE_THIS("CSDGroup::OnUserJoin, current users: "
                       << m_id2sduser.size() << ",curr=" << aUser->GetNodeID() << " : "
                       << (const void*)aUser << " Info: " << RtPeerText(aUser->GetDumpInfo()));
}

// Finds the entry by the user's current node id. A missing entry is normal, since OnUserJoin and
// Destory unlink a member before ending it.
void CSDGroup::OnUserLeav(CSDUser* aUser) {
    RT_ASSERTE_RETURN_VOID(aUser);
    auto found = m_id2sduser.find(aUser->GetNodeID());
    if (found == m_id2sduser.end()) return;
    // The map may hold the last reference; this one lets the trace below still read aUser.
    CRtAutoPtr<CSDUser> keep(found->second);
    m_id2sduser.erase(found);
    RT_INFO_TRACE_THIS("CSDGroup::OnUserLeav, current users: " << m_id2sduser.size()
                                                               << ",curr=" << aUser->GetNodeID()
                                                               << " : " << (const void*)aUser);
}

// The pointer is borrowed from the map, so a caller whose next steps might make the member leave
// needs its own reference.
CSDUser* CSDGroup::FindSDUser(const CBrenSID& aId) {
    auto found = m_id2sduser.find(aId);
    return found == m_id2sduser.end() ? nullptr : found->second.Get();
}

CSDUser* CSDGroup::FindAuthorizedUser(const CBrenSID& aId) {
    CSDUser* user = FindSDUser(aId);
    return user && user->IsAuthorized() ? user : nullptr;
}

// Null stands both for an unknown handle and for an entry whose cached file could not be created.
IFMFile* CSDGroup::GetFMFile(unsigned int aFileHandle) {
    CSDFileInfo* info = GetFileInfo(aFileHandle);
    return info ? info->m_file.Get() : nullptr;
}

CSDFileInfo* CSDGroup::GetFileInfo(unsigned int aFileHandle) {
    auto found = m_files.find(aFileHandle);
    return found == m_files.end() ? nullptr : found->second;
}

// Walks all entries, because the map is keyed by handle and not by file id.
CSDFileInfo* CSDGroup::GetFileInfo(const _GUID& aFileID) {
    for (auto& entry : m_files)
        if (entry.second && memcmp(&entry.second->fileID, &aFileID, sizeof(_GUID)) == 0)
            return entry.second;
    return nullptr;
}

IFMBlock* CSDGroup::GetFMBlock(unsigned int aFileHandle, unsigned int aBlockID, int aCreate) {
    IFMFile* file = GetFMFile(aFileHandle);
    if (!file) return nullptr;
    IFMBlock* block = nullptr;
    if (RT_FAILED(file->GetBlock(block, aBlockID, aCreate)) || !block) return nullptr;
    // The file keeps the block; the caller borrows it.
    block->ReleaseReference();
    return block;
}

void CSDGroup::Destory() {
    RT_INFO_TRACE_THIS("CSDGroup::Destory, groupID=" << RtPeerText(GetGroupID())
                                                     << ",files:" << m_files.size()
                                                     << ",users:" << m_id2sduser.size());
    std::map<IFMBlock*, unsigned int> reads;
    // With the map swapped out, a callback made during CancelReadData cannot upset the loop. Each
    // block's reference is released only after its read is cancelled.
    reads.swap(m_asyncblocks);
    for (auto& read : reads) {
        read.first->CancelReadData(this);
        read.first->ReleaseReference();
    }
    // Each member is unlinked before its Destory, which may call OnUserLeav or end other members;
    // starting from begin() every round copes with both.
    while (!m_id2sduser.empty()) {
        CRtAutoPtr<CSDUser> user(m_id2sduser.begin()->second);
        m_id2sduser.erase(m_id2sduser.begin());
        user->Destory();
    }
    std::map<unsigned int, CSDFileInfo*> files;
    // Lookups made while the entries are being deleted find an empty map instead of a pointer to a
    // deleted entry.
    files.swap(m_files);
    for (auto& entry : files) delete entry.second;
    m_waitRetrieves.clear();
}
