#ifndef CSD_GROUP_H
#define CSD_GROUP_H

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Common/sdcommon/CSDFileInfo.h"
#include "Common/sdcommon/CSDUser.h"
#include "Common/sdcommon/pdu/CFlowsStatistics.h"
#include "Common/sdcommon/pdu/CSDDataPullAbort.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "Common/sdcommon/pdu/SDDataAddressItem.h"
#include "h/sharedata/CSDGroupInfo.h"
#include "h/sharedata/ISDFileService.h"
#include "util/filemanager/IFMBlock.h"
#include "util/filemanager/IFMBlockSink.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtUtilTemplates.h"

// The role-free part of a shared-data group: its members, its file entries tied to the file
// cache, and the answers to the block PDUs its links pass up. The derived group counts the
// references and supplies the file service. Main thread only; nothing here takes a lock.
class CSDGroup : public IFMBlockSink, public ISDFileService {
public:
    // A retrieve asked before its file's record arrived, and when it was asked.
    struct _tagRetrieve {
        CBrenSID requester;
        unsigned int fileHandle = 0;
        unsigned int blockID = 0;
        SDDataPriority priority = SD_PRIORITY_NORMAL;
        int64_t since = 0;
    };

    explicit CSDGroup(const CSDGroupInfo& aInfo);
    ~CSDGroup() override;

    void OnDataReady(IFMBlock* aBlock, int aResult) override;

    virtual void InitGroup(const CSDGroupInfo& aInfo) { m_groupInfo = aInfo; }
    virtual void OnUserJoin(CSDUser* aUser);
    virtual void OnUserLeav(CSDUser* aUser);
    virtual void Destory();
    virtual void OnDataPullRequst(IFMBlock*, unsigned int) {}
    virtual void OnDataPullResult(IFMBlock*, int, CSDUser*) {}
    virtual void OnDataPullNoData(IFMBlock*, unsigned int) {}
    virtual void UpperBlockNotify(unsigned int, unsigned int, int) {}
    virtual void UpperBlocksNotify(unsigned int, std::vector<unsigned int>&, int) {}
    virtual int HandleDataPullRqst(CSDDataPullRqst& aPdu);

    int ProcessShareData(unsigned short aType, CRtMessageBlock& aData);
    int HandleFileInfoUpdate(CSDFileInfoUpdate& aPdu);
    void OnUpdateFileInfo(const std::vector<tagFileInfo>& aInfos);
    void RemoveFile(unsigned int aFileHandle);

    CSDUser* FindSDUser(const CBrenSID& aId);
    IFMFile* GetFMFile(unsigned int aFileHandle);
    CSDFileInfo* GetFileInfo(unsigned int aFileHandle);
    CSDFileInfo* GetFileInfo(const _GUID& aFileID);
    IFMBlock* GetFMBlock(unsigned int aFileHandle, unsigned int aBlockID, int aCreate);

    const CBrenSID& GetLocalPortID() const { return m_localPortID; }
    const CSDGroupInfo& GetGroupInfo() const { return m_groupInfo; }
    const CRtString& GetGroupID() const { return m_groupInfo.m_groupID; }
    const std::vector<tagFileInfo>& GetFileInfos() const { return m_fileInfos; }
    CFlowsStatistics& GetFlows() { return m_flows; }
    size_t GetUserCount() const { return m_id2sduser.size(); }
    size_t GetAsyncReadCount() const { return m_asyncblocks.size(); }

    int HandleDataPullRspn(CSDDataPullRspn& aPdu);
    int HandleDataPullRspnFail(CSDDataPullRspnFail& aPdu);
    int HandleDataPullAbort(CSDDataPullAbort& aPdu);
    void TraversalRetrieves(IFMBlock* aBlock, unsigned int aFileHandle);
    int BlockSaveData(CSDDataPullRspn& aPdu, IFMBlock*& aBlock);
    int BlockSendData(tagFMRetrieve& aItem, IFMBlock* aBlock, unsigned int aFileHandle);
    int BlockRedirect(tagFMRetrieve& aItem, IFMBlock* aBlock, unsigned int aFileHandle,
                      SDDataAddressItem*& aAddrs);
    int BlockPullFail(tagFMRetrieve& aItem, unsigned int aFileHandle, unsigned int aBlockID,
                      int aReason);

protected:
    // The member of an authenticated link that a received PDU names as its source; others
    // are not served.
    CSDUser* FindAuthorizedUser(const CBrenSID& aId);
    // Whether a block id lies within the blocks its file's description names: a pull makes
    // block objects only there.
    int IsInFileRange(unsigned int aFileHandle, unsigned int aBlockID);
    // Whether the member asked for this block: a pull response from anyone else is refused.
    virtual int IsExpectedSender(IFMBlock* aBlock, CSDUser* aUser);

    CSDGroupInfo m_groupInfo;
    CBrenSID m_localPortID;
    std::map<CBrenSID, CRtAutoPtr<CSDUser>> m_id2sduser;
    std::map<unsigned int, CSDFileInfo*> m_files;
    std::vector<tagFileInfo> m_fileInfos;
    std::map<IFMBlock*, unsigned int> m_asyncblocks;
    // Every retrieve waiting for its file's record, in the order asked; the record's arrival
    // asks them all again in that order.
    std::list<_tagRetrieve> m_waitRetrieves;
    CFlowsStatistics m_flows;
};

#endif
