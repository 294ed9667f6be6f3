#ifndef CFILE_MANAGER_H
#define CFILE_MANAGER_H

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "util/filemanager/IFileManager.h"
#include "util/h/Function.h"
#include "util/h/RtMutex.h"
#include "util/h/RtString.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

class CFMBlock;
class CFMFile;
class CRtThread;

// The process's shared-data file cache: the table of cached files, the memory they hold, the
// 60-second sweep, the disk folders and the two threads. The caller thread is the one that
// called Initialize: the file operations, the timer and every change to the table happen
// there. Disk work runs on the manager's own thread ("Local R/W Thread"), reached by posted
// or sent events; only the caller thread ever waits for it. The table is locked because the
// server's housekeeping asks it from the disk thread.
//
// Block data in memory stays within the ceiling: past it, blocks whose bytes are in the data
// file give theirs up, least recently used first, and are read back from disk when asked for.
// The table holds at most cmax_check_files files; CreateFile refuses more.
class CFileManager : public IFileManager, public CRtTimerWrapperSink {
public:
    enum : unsigned int {
        cmax_check_files = 0x20000,
        CLIENT_MEMORY_CEILING = 64u << 20,
        SERVER_MEMORY_CEILING = 512u << 20,
        BLOCK_IDLE_MS = 240000,
        BLOCK_IDLE_UNDER_PRESSURE_MS = 120000,
        TIMER_SECONDS = 60,
        HOUSEKEEPING_SECONDS = 86400,
    };

    static CFileManager* Instance();

    int Initialize(const CRtString& aDataDir, unsigned short aClearDays, int aIsServer) override;
    void UnInitialize() override;
    int CreateFile(IFMFile*& aFile, const tagFileInfo& aFileInfo) override;
    int GetFile(IFMFile*& aFile, const _GUID& aFileID, int aLoad) override;
    int GetFileBlock(IFMBlock*& aBlock, const _GUID& aFileID, unsigned int aBlockID,
                     int aCreate) override;
    int AttachFile(const _GUID& aFileID) override;
    int DetachFile(const _GUID& aFileID) override;

    virtual int RemoveFileBlock(const _GUID& aFileID, unsigned int aBlockID, IFMBlock*& aBlock);
    virtual const std::vector<IFMBlock*>& GetFileBlocks(const _GUID& aFileID);
    virtual CRtString GetStatisticsTraceInfo();
    void OnTimer(CRtTimerWrapper* aId) override;

    // The functor is the manager's from here on: run, queued, or destroyed when it cannot be
    // delivered (RT_ERROR_INVALID_STATE).
    int Switch2ReadwrThread(Function::Functor* aFunctor, int aSync);
    int Switch2CallerThread(Function::Functor* aFunctor, int aSync);
    // There is a caller thread and this is another thread.
    bool IsOffCallerThread() const;

    CFMBlock* CreateBlock(CFMFile& aFile, unsigned int aBlockID);
    void MemoCount(int aDelta);
    unsigned int GetMemoCount() const { return m_memoCount.load(); }
    unsigned int GetMemoMax() const { return m_memoMax; }
    // Lets tests hold a smaller ceiling than the role's; Initialize sets the role's again.
    void SetMemoMax(unsigned int aCeiling) { m_memoMax = aCeiling; }
    // A block took its bytes into memory or was used (it becomes the most recently used), or
    // dropped them.
    void OnBlockInMemory(CFMBlock* aBlock);
    void OnBlockOutOfMemory(CFMBlock* aBlock);
    // On the caller thread: while block data exceeds the ceiling, blocks whose bytes are saved
    // drop them, least recently used first. When that is not enough and disk writes are
    // queued, waits once for the disk thread to write them and drops again. Blocks that are
    // being filled, or whose write failed, keep their bytes.
    void KeepWithinCeiling();
    unsigned int GetBlockTime() const;
    int CheckStatus();
    int RandNumber(int aRange);
    // Makes the random owner choice repeatable in tests.
    static void SeedRandom(unsigned int aSeed);

    // Folders, in CFileManagerDirs.cpp.
    const CRtString& GetDataDir() const { return m_dataDir; }
    const CRtString& GetCacheDir() const { return m_cacheDir; }
    static CRtString GetFMCacheDir();
    static CRtString GetDefaultDir();
    // Makes the data folder when it is missing, and tells whether it and the folder above it
    // are this user's own and closed to others (a wider mode is narrowed).
    int CheckDirectory();
    bool IsDataDirPrivate() const { return m_dataDirPrivate.load(); }
    void ClearDiskCache();
    int FileTimeOut(int aDays) const;
    void HouseKeeping();
    void HouseKeeping_m();
    int FileInUsing_m(const CRtString& aIdText);
    static int DirExists(const CRtString& aPath);
    // Makes the missing folders of the path, each 0700.
    static int CreateDir(const CRtString& aPath);
    // Removes a folder tree of this user's without following any link; a path that is a
    // link, not a folder, or another user's is left alone.
    static void RemoveDir(const CRtString& aPath);
    static int FieExists(const CRtString& aPath);
    // A real folder of this user's, not a link; a mode open to others is narrowed to 0700.
    static bool IsPrivateFolder(const CRtString& aPath);

private:
    friend class CRtSingletonT<CFileManager>;

    CFileManager();
    ~CFileManager() override;

    void SetDataDir(const CRtString& aDataDir);
    void MemoyCollect();
    CRtAutoPtr<CFMFile> FindFile(const _GUID& aFileID);
    CRtAutoPtr<CFMFile> LoadFile(const CRtString& aIdText);
    // Puts the file in the table; a file it replaces is destroyed, so that its blocks do not
    // keep it alive through their references to it.
    void StoreFile(const _GUID& aFileID, CFMFile* aFile);
    static int Switch2Thread(CRtThread* aThread, Function::Functor* aFunctor, int aSync,
                             const char* aAssertion);
    // The least recently used blocks whose saved bytes cover the excess over the ceiling; tells
    // whether a block that is not saved yet waits for its disk write.
    std::vector<CFMBlock*> BlocksToSpill(bool& aWritePending);

    mutable CRtMutexThread m_tableMutex;
    std::map<_GUID, CRtAutoPtr<CFMFile>> m_id2files RT_GUARDED_BY(m_tableMutex);
    std::vector<IFMBlock*> m_emptyBlocks;
    std::atomic<CRtThread*> m_pReadwrTd;
    std::atomic<CRtThread*> m_pCallerTd;
    unsigned int m_init;
    CRtString m_cacheDir;
    CRtString m_dataDir;
    std::atomic<bool> m_dataDirPrivate;
    unsigned int m_isServer;
    std::atomic<unsigned int> m_memoCount;
    unsigned int m_memoMax;
    // Blocks holding data in memory, least recently used first. A block is deleted on the
    // caller thread (the last reference dropped elsewhere is handed back there), which is
    // where they are dropped from memory, so the caller thread may use the pointers.
    mutable CRtMutexThread m_memoryMutex;
    std::list<CFMBlock*> m_inMemory RT_GUARDED_BY(m_memoryMutex);
    std::unordered_map<CFMBlock*, std::list<CFMBlock*>::iterator> m_inMemoryAt
        RT_GUARDED_BY(m_memoryMutex);
    // Made by each Initialize: a timer belongs to the queue of the thread that scheduled it.
    std::unique_ptr<CRtTimerWrapper> m_timer;
    int m_statCountdown;
    int m_clearDays;
    std::atomic<long long> m_lastHouseKeeping;
};

#endif
