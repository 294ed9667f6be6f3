#include "util/framework/RtLogFileMgr.h"

#include <time.h>

#include <cerrno>
#include <cstring>

#include "util/framework/RtLogFile.h"

namespace {

typedef CRtMutexGuardT<CRtMutexThreadRecursive> Guard;

// How long exit waits for late lines of other threads before the files are closed.
const long kExitGraceNsec = 200 * 1000 * 1000;

void WaitForLateLines() {
    struct timespec wait = {0, kExitGraceNsec};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

}  // namespace

CRtLogFileMgr* CRtLogFileMgr::Instance() {
    // Made on first use, so it exists before the logger and is destroyed after it.
    static CRtLogFileMgr s_mgr;
    return &s_mgr;
}

CRtLogFileMgr::CRtLogFileMgr() : m_pHead(nullptr) {}

CRtLogFileMgr::~CRtLogFileMgr() {
    WaitForLateLines();
    Guard guard(m_Mutex);
    while (m_pHead) Close(m_pHead);
}

CRtLogFile* CRtLogFileMgr::Open(const char* path) {
    Guard guard(m_Mutex);
    for (CRtLogFile* file = m_pHead; file; file = file->m_pNext) {
        if (strcmp(file->GetPath(), path) == 0) return file;
    }
    CRtLogFile* file = new CRtLogFile(path);
    file->m_pNext = m_pHead;
    m_pHead = file;
    return file;
}

void CRtLogFileMgr::Close(CRtLogFile* file) {
    Guard guard(m_Mutex);
    for (CRtLogFile** link = &m_pHead; *link; link = &(*link)->m_pNext) {
        if (*link != file) continue;
        *link = file->m_pNext;
        delete file;
        return;
    }
}

void CRtLogFileMgr::Write(CRtLogFile* file, const char* levelName, const char* moduleName,
                          const char* text, bool display) {
    Guard guard(m_Mutex);
    file->Write(levelName, moduleName, text, display);
}

bool CRtLogFileMgr::IsFull(CRtLogFile* file) {
    Guard guard(m_Mutex);
    return file->IsFull();
}

void CRtLogFileMgr::RefreshSettings(uint64_t sizeLimit, unsigned lines) {
    Guard guard(m_Mutex);
    for (CRtLogFile* file = m_pHead; file; file = file->m_pNext) {
        if (!file->HasSettings()) file->RefreshSettings(sizeLimit, lines);
    }
}
