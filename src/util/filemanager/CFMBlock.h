#ifndef CFM_BLOCK_H
#define CFM_BLOCK_H

#include <atomic>
#include <list>

#include "util/filemanager/CFMFile.h"
#include "util/filemanager/IFMBlock.h"
#include "util/filemanager/SDOwnersType.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

// One block of a cached file. Its bytes are filled in order into one buffer of the block's
// length, written once to the data file when complete, dropped from memory when idle and
// read back on demand, one disk read serving every waiting reader. Every call is made on the
// cache's caller thread; the disk writes and reads run on the disk thread with their own
// copies of what they need, and the last reference, if dropped there, is handed back so that
// the node references the block holds are released on the caller thread.
class CFMBlock : public IFMBlock, public CRtReferenceControlT<CRtMutexThread> {
public:
    enum : unsigned int {
        SAVE_NEW = 0,
        SAVE_FILLING = 1,
        SAVE_COMPLETE = 2,
        SAVE_SAVED = 3,
        cmax_check_owners = 8192,
        cmax_block_data_len = 32u << 20,
        VALID_WINDOW_MS = 8192,
    };

    CFMBlock(CFMFile* aFile, unsigned int aBlockID);
    ~CFMBlock() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    // RT_ERROR_INVALID_ARG, with nothing changed, for bytes that would not fit the block, a
    // length that is 0 or above cmax_block_data_len, or a write behind a complete block.
    int WriteData(unsigned int aBlockLen, unsigned int aDataPos, CRtMessageBlock& aData) override;
    int ReadData(unsigned int aReadPos, unsigned int aReadLen, CRtMessageBlock*& aData) override;
    int ReadData(IFMBlockSink* aSink) override;
    int CancelReadData(IFMBlockSink* aSink) override;
    IFMFile* GetIFMFile() const override { return m_file.Get(); }
    const _GUID& GetFileHandle() const override { return m_file->GetFileInfo().fileID; }
    unsigned int GetBlockID() const override { return m_blockID; }
    unsigned int GetBlockLen() const override { return m_totalLen; }
    unsigned int GetBlockPos() const override { return m_position; }
    CRtMessageBlock* GetWholeData() override { return m_data; }
    int IsComplete() const override { return m_totalLen != 0 && m_position == m_totalLen; }
    int IsInMemory() const override { return m_data != nullptr; }
    int IsVaild() const override;
    int GetRedirectAddrs(const tagFMRetrieve& aRetrieve, unsigned short& aCount,
                         SDDataAddressItem* aItems) override;
    void AddRetrieve(ISDUser* aNode, SDDataPriority aPriority) override;
    int CancelRetrieve(ISDUser* aNode) override;
    std::list<tagFMRetrieve>& GetRetrieves() override { return m_retrieves; }
    int FreeMemory() override;

    void SetBlockLen(unsigned int aLength) { m_totalLen = aLength; }
    void SetPosition(unsigned int aPosition);
    void SetPosInFile(long long aPlace) { m_posInFile = aPlace; }
    long long GetPosInFile() const { return m_posInFile; }
    unsigned int GetSaveState() const { return m_saveState.load(); }
    int IsSaveFile() const { return m_saveState.load() == SAVE_SAVED; }
    // Complete, and its disk write is queued and has not failed.
    bool IsWritePending() const {
        return m_saveState.load() == SAVE_COMPLETE && !m_writeFailed.load();
    }
    // Gives up the bytes in memory when they are saved in the data file, whatever the idle
    // time: the cache is above its ceiling.
    void SpillMemory();
    int CheckStatus();

    // Run by events on the disk thread.
    int WriteToFile(CRtMessageBlock* aData, long long aPlace, unsigned int aGeneration);
    int ReadFromFile(CRtMessageBlock* aBuffer, long long aPlace, int aSync);
    // Run by the event that a disk read posts back.
    void OnDataReady(int aResult, CRtMessageBlock* aData);

    static std::atomic<int> s_block_createcount;
    static std::atomic<int> s_block_destoycount;
    static std::atomic<unsigned int> s_timeSetOwner;
    static std::atomic<unsigned int> s_timeGetoneOwner;
    static std::atomic<unsigned int> s_timeGetp2pOwner;

protected:
    void OnReferenceDestory() override;

    ISDUser* GetaRandomOwner(const SDOwnersType& aTable) const;
    void GetRandomP2POwners(const SDOwnersType* aTable, unsigned short& aCount,
                            unsigned short aFirst, SDDataAddressItem* aItems) const;
    int CanReDirect(ISDUser* aNode) const;
    CRtString IdText() const;

    SDOwnersType m_pubOwners;
    unsigned short m_p2pOwners;

private:
    void AlocBlock_i();
    void AlocBlock_i(CRtMessageBlock* aData);
    void FreeBlock_i();
    // Counts the bytes just taken into memory and lists the block as holding them.
    void TakeMemory();
    void QueueDiskWrite();
    void DeleteOnCallerThread() { delete this; }

    CRtAutoPtr<CFMFile> m_file;
    unsigned int m_blockID;
    unsigned int m_totalLen;
    unsigned int m_position;
    std::list<tagFMRetrieve> m_retrieves;
    CRtMessageBlock* m_data;
    long long m_lastTime;
    long long m_posInFile;
    // Moved on the disk thread when a write has run.
    std::atomic<unsigned int> m_saveState;
    // Which fill a queued disk write belongs to, so that a write of bytes the block has since
    // started over does not mark the new fill saved.
    std::atomic<unsigned int> m_fillGeneration;
    std::atomic<bool> m_writeFailed;
    std::list<IFMBlockSink*> m_readsinks;
};

#endif
