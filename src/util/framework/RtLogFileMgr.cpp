#include "util/framework/RtLogFileMgr.h"

#include <time.h>

#include <cerrno>
#include <cstdlib>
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

void CloseAllAtExit() { CRtLogFileMgr::Instance()->CloseAll(); }

}  // namespace

CRtLogFileMgr* CRtLogFileMgr::Instance() {
    // Never destroyed, so that a line of any late destructor finds a live registry. The files
    // are closed by an exit handler registered here, before the logger (which makes the
    // registry first) registers its own: so they close after the logger has stopped.
    static CRtLogFileMgr* const s_pMgr = [] {
        CRtLogFileMgr* mgr = new CRtLogFileMgr;
        atexit(CloseAllAtExit);
        return mgr;
    }();
    return s_pMgr;
}

CRtLogFileMgr::CRtLogFileMgr() : m_pHead(nullptr) {}

void CRtLogFileMgr::CloseAll() {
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
