#include "util/filemanager/CFileManager.h"

#include <cstdio>
#include <cstdlib>

#include "util/filemanager/CFMClientBlock.h"
#include "util/filemanager/CFMFile.h"
#include "util/filemanager/CFMServerBlock.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtTimeValue.h"

namespace {
void AssertFailed(int aLine, const char* aExpression) {
    RT_ERROR_TRACE(__FILE__ << ":" << aLine << " Assert failed: " << aExpression);
}
}  // namespace

IFileManager* IFileManager::Instance() { return CFileManager::Instance(); }

CFileManager* CFileManager::Instance() { return CRtSingletonT<CFileManager>::Instance(); }

CFileManager::CFileManager()
    : m_pReadwrTd(nullptr),
      m_pCallerTd(nullptr),
      m_init(0),
      m_dataDirPrivate(false),
      m_isServer(0),
      m_memoCount(0),
      m_memoMax(64),
      m_statCountdown(0),
      m_clearDays(6),
      m_lastHouseKeeping(0) {
    srand(static_cast<unsigned>(CRtTimeValue::GetTimeOfDay().GetSec()));
    RT_INFO_TRACE("CFileManager::CFileManager");
}

CFileManager::~CFileManager() { RT_INFO_TRACE("CFileManager::~CFileManager"); }

int CFileManager::Initialize(const CRtString& aDataDir, unsigned short aClearDays, int aIsServer) {
    RT_INFO_TRACE("CFileManager::Initialize, dataDir=" << aDataDir << ", isServer=" << aIsServer
                                                       << ", clearDays=" << aClearDays);
    if (m_init) return RT_OK;
    m_isServer = aIsServer ? 1 : 0;
    m_memoMax = m_isServer ? SERVER_MEMORY_CEILING : CLIENT_MEMORY_CEILING;
    m_timer.reset(new CRtTimerWrapper());
    m_timer->Schedule(this, CRtTimeValue(TIMER_SECONDS, 0), 0);
    m_clearDays = aClearDays;
    SetDataDir(aDataDir);
    if (m_clearDays == 0) ClearDiskCache();
    CheckDirectory();
    if (!m_pReadwrTd.load()) {
        CRtThread* thread = nullptr;
        int rv = CRtThreadManager::Instance()->CreateUserTaskThread(
            thread, CRtThreadManager::TF_DETACHED, 0);
        if (rv != RT_OK) {
            RT_ERROR_TRACE("CFileManager::Initialize, Start Local R/W Thread error. ret=" << rv);
            thread = nullptr;
        }
        m_pReadwrTd = thread;
    }
    if (!m_pCallerTd.load())
        m_pCallerTd = CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_CURRENT);
    m_init = 1;
    return RT_OK;
}

void CFileManager::UnInitialize() {
    if (!m_init) return;
    RT_INFO_TRACE("CFileManager::UnInitialize, statistics " << GetStatisticsTraceInfo());
    m_init = 0;
    m_timer.reset();
    std::map<_GUID, CRtAutoPtr<CFMFile>> files;
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_tableMutex);
        files.swap(m_id2files);
    }
    for (auto& entry : files) entry.second->Destory(1);
    files.clear();
    if (CRtThread* thread = m_pReadwrTd.exchange(nullptr)) {
        thread->Stop(nullptr);
        thread->Join(500);
        thread->Destory(0);
    }
    m_pCallerTd = nullptr;
    if (m_clearDays == 0) ClearDiskCache();
    RT_INFO_TRACE("CFileManager::UnInitialize, End. ");
}

int CFileManager::CreateFile(IFMFile*& aFile, const tagFileInfo& aFileInfo) {
    if (aFileInfo.fileID == FMFileID_None) {
        AssertFailed(__LINE__, "FMFileID_None != fileInfo.fileID");
        return RT_ERROR_INVALID_ARG;
    }
    // Past the limit only a file that replaces one of the same identifier is made.
    if (!CheckStatus() && !FindFile(aFileInfo.fileID).Get()) {
        size_t files = 0;
        {
            CRtMutexGuardT<CRtMutexThread> guard(m_tableMutex);
            files = m_id2files.size();
        }
        if (files >= cmax_check_files) {
            RT_ERROR_TRACE("CFileManager::CreateFile, refused, the cache holds "
                           << files << " files, fileID=" << FMFileIDToString(aFileInfo.fileID));
            return RT_ERROR_OUT_OF_MEMORY;
        }
    }
    CRtAutoPtr<CFMFile> file(new (std::nothrow) CFMFile(aFileInfo));
    if (!file.Get()) {
        AssertFailed(__LINE__, "file.Get()");
        return RT_ERROR_OUT_OF_MEMORY;
    }
    StoreFile(aFileInfo.fileID, file.Get());
    aFile = file.Get();
    aFile->AddReference();
    return RT_OK;
}

void CFileManager::StoreFile(const _GUID& aFileID, CFMFile* aFile) {
    CRtAutoPtr<CFMFile> replaced;
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_tableMutex);
        CRtAutoPtr<CFMFile>& slot = m_id2files[aFileID];
        replaced = slot;
        slot = aFile;
    }
    if (replaced.Get() && replaced.Get() != aFile) {
        RT_WARNING_TRACE("CFileManager::StoreFile, replaces the cached file, fileID="
                         << FMFileIDToString(aFileID));
        replaced->Destory(0);
    }
}

CRtAutoPtr<CFMFile> CFileManager::FindFile(const _GUID& aFileID) {
    CRtMutexGuardT<CRtMutexThread> guard(m_tableMutex);
    auto it = m_id2files.find(aFileID);
    return it == m_id2files.end() ? CRtAutoPtr<CFMFile>() : it->second;
}

int CFileManager::GetFile(IFMFile*& aFile, const _GUID& aFileID, int aLoad) {
    if (aFileID == FMFileID_None) {
        AssertFailed(__LINE__, "FMFileID_None != fileHandle");
        return RT_ERROR_INVALID_ARG;
    }
    aFile = nullptr;
    CRtAutoPtr<CFMFile> file = FindFile(aFileID);
    if (!file.Get() && aLoad) file = LoadFile(FMFileIDToString(aFileID));
    if (!file.Get()) return RT_ERROR_NOT_FOUND;
    aFile = file.Get();
    aFile->AddReference();
    return RT_OK;
}

CRtAutoPtr<CFMFile> CFileManager::LoadFile(const CRtString& aIdText) {
    CRtAutoPtr<CFMFile> file(new (std::nothrow) CFMFile(aIdText));
    if (!file.Get() || !file->LoadFileInfo() || !file->LoadBlokInfo()) {
        if (file.Get()) file->DropBlocks();
        return CRtAutoPtr<CFMFile>();
    }
    StoreFile(file->GetFileInfo().fileID, file.Get());
    return file;
}

int CFileManager::GetFileBlock(IFMBlock*& aBlock, const _GUID& aFileID, unsigned int aBlockID,
                               int aCreate) {
    if (aFileID == FMFileID_None) {
        AssertFailed(__LINE__, "FMFileID_None != fileHandle");
        return RT_ERROR_INVALID_ARG;
    }
    CRtAutoPtr<CFMFile> file = FindFile(aFileID);
    if (!file.Get()) return RT_ERROR_NOT_FOUND;
    return file->GetBlock(aBlock, aBlockID, aCreate);
}

int CFileManager::RemoveFileBlock(const _GUID& aFileID, unsigned int aBlockID, IFMBlock*& aBlock) {
    if (aFileID == FMFileID_None) {
        AssertFailed(__LINE__, "FMFileID_None != fileHandle");
        return RT_ERROR_INVALID_ARG;
    }
    CRtAutoPtr<CFMFile> file = FindFile(aFileID);
    if (!file.Get()) return RT_ERROR_NOT_FOUND;
    return file->RemoveBlock(aBlockID, aBlock);
}

const std::vector<IFMBlock*>& CFileManager::GetFileBlocks(const _GUID& aFileID) {
    if (aFileID == FMFileID_None) {
        AssertFailed(__LINE__, "FMFileID_None != fileHandle");
        return m_emptyBlocks;
    }
    // The table keeps the file, and so its vector, alive beyond this call.
    CRtAutoPtr<CFMFile> file = FindFile(aFileID);
    return file.Get() ? file->GetBlocks() : m_emptyBlocks;
}

int CFileManager::AttachFile(const _GUID& aFileID) {
    RT_INFO_TRACE("CFileManager::AttachFile, fildID=" << FMFileIDToString(aFileID));
    if (aFileID == FMFileID_None) {
        AssertFailed(__LINE__, "FMFileID_None != fileHandle");
        return RT_ERROR_INVALID_ARG;
    }
    CRtAutoPtr<CFMFile> file = FindFile(aFileID);
    if (!file.Get()) {
        AssertFailed(__LINE__, "m_id2files.end() != it");
        return RT_ERROR_NOT_FOUND;
    }
    file->TouchGroup(1);
    return RT_OK;
}

int CFileManager::DetachFile(const _GUID& aFileID) {
    RT_INFO_TRACE("CFileManager::DetachFile, fildID=" << FMFileIDToString(aFileID));
    if (aFileID == FMFileID_None) {
        AssertFailed(__LINE__, "FMFileID_None != fileHandle");
        return RT_ERROR_INVALID_ARG;
    }
    CRtAutoPtr<CFMFile> file = FindFile(aFileID);
    if (!file.Get()) {
        AssertFailed(__LINE__, "m_id2files.end() != it");
        return RT_ERROR_NOT_FOUND;
    }
    if (file->TouchGroup(-1)) {
        file->Destory(0);
        CRtMutexGuardT<CRtMutexThread> guard(m_tableMutex);
        m_id2files.erase(aFileID);
    }
    return RT_OK;
}

void CFileManager::OnTimer(CRtTimerWrapper* aId) {
    if (!m_timer || aId != m_timer.get()) return;
    if (m_statCountdown < 0) {
        RT_INFO_TRACE("CFileManager::OnTimer, statistics " << GetStatisticsTraceInfo());
        m_statCountdown = 2;
    }
    --m_statCountdown;
    MemoyCollect();
    if (m_isServer) HouseKeeping();
}

void CFileManager::MemoyCollect() {
    if (m_isServer && m_memoCount.load() < m_memoMax) return;
    std::vector<CRtAutoPtr<CFMFile>> files;
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_tableMutex);
        for (auto& entry : m_id2files) files.push_back(entry.second);
    }
    for (auto& file : files) file->OnTimeIdle();
    if (m_memoCount.load() > m_memoMax)
        RT_WARNING_TRACE("CFileManager::MemoyCollect, Max=" << m_memoMax
                                                            << ", Size=" << m_memoCount.load());
}

unsigned int CFileManager::GetBlockTime() const {
    return m_memoCount.load() > 2 * m_memoMax ? BLOCK_IDLE_UNDER_PRESSURE_MS : BLOCK_IDLE_MS;
}

void CFileManager::MemoCount(int aDelta) {
    m_memoCount.fetch_add(static_cast<unsigned int>(aDelta));
}

void CFileManager::OnBlockInMemory(CFMBlock* aBlock) {
    CRtMutexGuardT<CRtMutexThread> guard(m_memoryMutex);
    auto found = m_inMemoryAt.find(aBlock);
    if (found != m_inMemoryAt.end()) {
        m_inMemory.splice(m_inMemory.end(), m_inMemory, found->second);
        return;
    }
    m_inMemoryAt[aBlock] = m_inMemory.insert(m_inMemory.end(), aBlock);
}

void CFileManager::OnBlockOutOfMemory(CFMBlock* aBlock) {
    CRtMutexGuardT<CRtMutexThread> guard(m_memoryMutex);
    auto found = m_inMemoryAt.find(aBlock);
    if (found == m_inMemoryAt.end()) return;
    m_inMemory.erase(found->second);
    m_inMemoryAt.erase(found);
}

std::vector<CFMBlock*> CFileManager::BlocksToSpill(bool& aWritePending) {
    std::vector<CFMBlock*> spill;
    aWritePending = false;
    long long excess = static_cast<long long>(m_memoCount.load()) - m_memoMax;
    CRtMutexGuardT<CRtMutexThread> guard(m_memoryMutex);
    for (CFMBlock* block : m_inMemory) {
        if (excess <= 0) break;
        if (block->IsSaveFile()) {
            spill.push_back(block);
            excess -= block->GetBlockLen();
        } else if (block->IsWritePending()) {
            aWritePending = true;
        }
    }
    return spill;
}

void CFileManager::KeepWithinCeiling() {
    if (m_memoCount.load() <= m_memoMax || !m_init || IsOffCallerThread()) return;
    for (int pass = 0; pass < 2; ++pass) {
        bool writePending = false;
        for (CFMBlock* block : BlocksToSpill(writePending)) block->SpillMemory();
        if (m_memoCount.load() <= m_memoMax || !writePending || pass > 0) break;
        // The disk thread writes in order: once this has run, every queued write has.
        Switch2ReadwrThread(new Function::Functor, 1);
    }
}

CFMBlock* CFileManager::CreateBlock(CFMFile& aFile, unsigned int aBlockID) {
    if (m_isServer) return new (std::nothrow) CFMServerBlock(&aFile, aBlockID);
    return new (std::nothrow) CFMClientBlock(&aFile, aBlockID);
}

int CFileManager::Switch2Thread(CRtThread* aThread, Function::Functor* aFunctor, int aSync,
                                const char* aAssertion) {
    if (!aFunctor) {
        AssertFailed(__LINE__, "aFunctor");
        return RT_ERROR_OUT_OF_MEMORY;
    }
    IRtEventQueue* queue = aThread ? aThread->GetEventQueue() : nullptr;
    if (!queue) {
        AssertFailed(__LINE__, aAssertion);
        aFunctor->OnDestorySelf();
        return RT_ERROR_INVALID_STATE;
    }
    if (aSync) return queue->SendEvent(aFunctor);
    return queue->PostEvent(aFunctor, IRtEventQueue::EPRIORITY_NORMAL);
}

int CFileManager::Switch2ReadwrThread(Function::Functor* aFunctor, int aSync) {
    return Switch2Thread(m_pReadwrTd.load(), aFunctor, aSync,
                         "m_pReadwrTd && m_pReadwrTd->GetEventQueue()");
}

int CFileManager::Switch2CallerThread(Function::Functor* aFunctor, int aSync) {
    return Switch2Thread(m_pCallerTd.load(), aFunctor, aSync,
                         "m_pCallerTd && m_pCallerTd->GetEventQueue()");
}

bool CFileManager::IsOffCallerThread() const {
    CRtThread* caller = m_pCallerTd.load();
    return caller && !CRtThreadManager::IsEqualCurrentThread(caller->GetThreadId());
}

int CFileManager::CheckStatus() {
    size_t files = 0;
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_tableMutex);
        files = m_id2files.size();
    }
    if (files >= cmax_check_files) {
        AssertFailed(__LINE__, "m_id2files.size() < cmax_check_files");
        return 0;
    }
    if (!m_pReadwrTd.load() || !m_pCallerTd.load()) {
        AssertFailed(__LINE__, "m_pReadwrTd && m_pCallerTd");
        return 0;
    }
    if (!m_init) {
        AssertFailed(__LINE__, "m_init");
        return 0;
    }
    return 1;
}

int CFileManager::RandNumber(int aRange) { return rand() % aRange; }

void CFileManager::SeedRandom(unsigned int aSeed) { srand(aSeed); }

CRtString CFileManager::GetStatisticsTraceInfo() {
    CheckStatus();
    size_t files = 0;
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_tableMutex);
        files = m_id2files.size();
    }
    char text[512];
    snprintf(text, sizeof(text),
             " cache: [memo-Max=%d Cur=%d] [files Cur=%d c-%d d-%d] [blocks c-%d d-%d] [time s-%d "
             "g-%d p-%d]",
             static_cast<int>(m_memoMax), static_cast<int>(m_memoCount.load()),
             static_cast<int>(files), CFMFile::s_file_createcount.load(),
             CFMFile::s_file_destoycount.load(), CFMBlock::s_block_createcount.load(),
             CFMBlock::s_block_destoycount.load(), static_cast<int>(CFMBlock::s_timeSetOwner),
             static_cast<int>(CFMBlock::s_timeGetoneOwner),
             static_cast<int>(CFMBlock::s_timeGetp2pOwner));
    return CRtString(text) + CRtMessageBlock::GetBlockStatics();
}
