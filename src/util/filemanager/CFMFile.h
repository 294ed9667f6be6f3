#ifndef CFM_FILE_H
#define CFM_FILE_H

#include <atomic>
#include <vector>

#include "util/filemanager/CDiskFile.h"
#include "util/filemanager/CInfoFile.h"
#include "util/filemanager/IFMFile.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

// One cached shared file: its description, its blocks by id, its data and info files, where
// the next complete block goes in the data file, and whether its table needs saving. Lives on
// the cache's caller thread; only the removal of its disk files runs on the disk thread.
class CFMFile : public IFMFile, public CRtReferenceControlT<CRtMutexThread> {
public:
    enum : unsigned int {
        FLAG_NEED_FREE = 1,
        FLAG_MODIFIED = 2,
        DEFAULT_BLOCK_COUNT = 64,
        MAX_INITIAL_BLOCK_COUNT = 8192,
        GROWTH_STEP = 64,
        HUGE_FILE_SLOTS = 2048,
        cmax_check_blocks = 0x20000,
        // The block table counts its slots in 16 bits.
        MAX_SAVED_SLOTS = 0xFFFF,
        FILE_INFO_BUFFER = 2048,
        MAX_BLOCK_INFO = 819200,
    };
    static const long long cmax_filea_data_len = 1LL << 30;

    explicit CFMFile(const tagFileInfo& aFileInfo);
    // To be loaded by its identifier text.
    explicit CFMFile(const CRtString& aIdText);
    ~CFMFile() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    int GetBlock(IFMBlock*& aBlock, unsigned int aBlockID, int aCreate) override;
    int RemoveBlock(unsigned int aBlockID, IFMBlock*& aBlock) override;
    const std::vector<IFMBlock*>& GetBlocks() override { return m_blocks; }
    void CancelRetrieve(ISDUser* aUser, int aClearOwner) override;
    const tagFileInfo& GetFileInfo() const override { return m_fileInfo; }
    int UpdateFileInfo(const tagFileInfo& aFileInfo) override;

    void GetPosInFile(long long& aPos, unsigned int aLength);
    void OnTimeIdle();
    void FreeMemory();
    int SaveFileInfo();
    void SaveFileInfo_m(CRtMessageBlock* aFileInfo, CRtMessageBlock* aBlockInfo);
    // A damaged or foreign info file answers 0 with one error line.
    int LoadFileInfo();
    int LoadBlokInfo();
    int IsHouseKeeping();
    void Destory(int aIsSync);
    // Releases the vector's references to the blocks, which hold the file in turn.
    void DropBlocks();
    void ClerDiskFile_m();
    int TouchGroup(int aDelta);
    void SetInfoModify() { m_stateFlags |= FLAG_MODIFIED; }
    void SetNeedFree() { m_stateFlags |= FLAG_NEED_FREE; }
    unsigned int GetStateFlags() const { return m_stateFlags; }
    CDiskFile* GetDiskFile() const { return m_diskFile.Get(); }
    unsigned int IndexOf(unsigned int aBlockID) const { return aBlockID - m_fileInfo.blockBeg; }
    int IsBlockidOK(unsigned int aBlockID) const;
    int CheckStatus();

    static std::atomic<int> s_file_createcount;
    static std::atomic<int> s_file_destoycount;

private:
    void MakeDiskFiles(const CRtString& aIdText);
    CRtString IdText() const;
    // The block table's entries, checked against the file and the data file's size.
    int RestoreBlocks(CRtMessageBlock& aTable, unsigned int aLength);

    tagFileInfo m_fileInfo;
    int m_createTime;
    std::vector<IFMBlock*> m_blocks;
    CRtAutoPtr<CDiskFile> m_diskFile;
    CRtAutoPtr<CInfoFile> m_infoFile;
    long long m_position;
    // Set by blocks on the disk thread while the caller thread waits in a read.
    std::atomic<unsigned int> m_stateFlags;
    int m_groupCount;
};

#endif
