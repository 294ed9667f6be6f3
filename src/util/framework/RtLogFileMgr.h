#ifndef RT_LOG_FILE_MGR_H
#define RT_LOG_FILE_MGR_H

#include <cstdint>

#include "util/h/RtMutex.h"

class CRtLogFile;

// The process-wide registry of open log files, newest first, never destroyed. Files stay listed
// until they are closed or the process exits; at exit every file writes what it has buffered.
// Any thread; every call runs under the registry's recursive mutex, which a caller holding the
// logger's mutex takes second.
class CRtLogFileMgr {
public:
    static CRtLogFileMgr* Instance();

    // The listed file with that path, or a new one, created and listed.
    CRtLogFile* Open(const char* path);
    // Unlists and deletes the file; its buffered lines are written first.
    void Close(CRtLogFile* file);
    void Write(CRtLogFile* file, const char* levelName, const char* moduleName, const char* text,
               bool display);
    bool IsFull(CRtLogFile* file);
    // Gives the limits to every listed file that has not had them yet.
    void RefreshSettings(uint64_t sizeLimit, unsigned lines);
    // The exit: after a short grace for late lines of other threads, every file writes what
    // it has buffered and is closed.
    void CloseAll();

private:
    CRtLogFileMgr();
    ~CRtLogFileMgr() = delete;

    CRtMutexThreadRecursive m_Mutex;
    CRtLogFile* m_pHead RT_GUARDED_BY(m_Mutex);

    CRtLogFileMgr(const CRtLogFileMgr&) = delete;
    CRtLogFileMgr& operator=(const CRtLogFileMgr&) = delete;
};

#endif
