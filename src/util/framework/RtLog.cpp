#include "util/h/RtLog.h"

#include <pthread.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "util/framework/RtLogFile.h"
#include "util/framework/RtLogFileMgr.h"
#include "util/framework/RtLogTime.h"
#include "util/h/RtConfig.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMutex.h"
#include "util/h/RtString.h"

namespace {

typedef CRtMutexGuardT<CRtMutexThreadRecursive> Guard;

const char kSection[] = "LOG";
const uint64_t kDefaultFileSize = 52428800;
const int kDefaultLevelMax = 8;
const int kDefaultModuleMax = 16;
// The level and module tables are sized by the settings; the bound keeps a wild value from
// exhausting memory.
const int kSwitchMax = 255;
const int kBufferLineMax = 100;
const uint32_t kFileIndexCount = 10;
const char* const kDefaultLevelNames[] = {"ERROR", "WARN", "info", "stat", "func"};
const char* const kFilePatterns[] = {"%s/%s_info_%04d%02d%02d_%d.%d.log",
                                     "%s/%s_error_%04d%02d%02d_%d.%d.log"};

enum CreationState { kNotCreated, kCreating, kLive, kDestroyed };

std::atomic<CRtLog*> s_pLog{nullptr};
// Statically initialised: it must work before any constructor has run.
pthread_mutex_t s_createMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
CreationState s_state = kNotCreated;
// The destroyed logger, kept reachable: it is retired, not leaked.
CRtLog* s_pRetired = nullptr;

// Creates each missing directory along dir, owner-only. Failures are not reported: they show
// as files that cannot be opened.
void MakeDirectories(const char* dir) {
    char path[512];
    snprintf(path, sizeof(path), "%s", dir);
    if (!path[0]) return;
    for (char* slash = strchr(path + 1, '/'); slash; slash = strchr(slash + 1, '/')) {
        *slash = '\0';
        mkdir(path, 0700);
        *slash = '/';
    }
    mkdir(path, 0700);
}

// A name, one separator and "TRUE" (any case) enable with that name; fewer than four
// characters enable without a name; anything else disables. Returns the switch.
int ParseSwitch(const char* value, char* name, size_t nameSize) {
    size_t length = strlen(value);
    name[0] = '\0';
    if (length >= 5 && strcasecmp(value + length - 4, "TRUE") == 0) {
        snprintf(name, nameSize, "%.*s", static_cast<int>(length - 5), value);
        return 1;
    }
    return length < 4 ? 1 : 0;
}

}  // namespace

CRtLog* CRtLog::Instance() {
    if (CRtLog* log = s_pLog.load(std::memory_order_acquire)) return log;
    pthread_mutex_lock(&s_createMutex);
    CRtLog* log = s_pLog.load(std::memory_order_relaxed);
    // A line logged while the logger is being made (on this thread) or after it is gone
    // goes to the inert logger.
    if (!log && s_state == kNotCreated) {
        s_state = kCreating;
        // The file registry is made first, so that its exit handler (which closes the files)
        // runs after this logger's, whatever the logger's settings.
        CRtLogFileMgr::Instance();
        log = new CRtLog();
        s_pLog.store(log, std::memory_order_release);
        s_state = kLive;
        atexit(Destroy);
    }
    pthread_mutex_unlock(&s_createMutex);
    if (log) return log;
    static CRtLog* const s_pInert = new CRtLog(InertTag());
    return s_pInert;
}

void CRtLog::Destroy() {
    CRtLog* log = s_pLog.load(std::memory_order_acquire);
    if (log) RT_INFO_TRACE("CRtLog::Destroy s_rtLog=" << static_cast<const void*>(log));
    pthread_mutex_lock(&s_createMutex);
    // Also before any logger was made: a line at exit must not make one, with its folders.
    if (s_state == kCreating || !log) {
        if (s_state == kNotCreated) s_state = kDestroyed;
        pthread_mutex_unlock(&s_createMutex);
        return;
    }
    s_pLog.store(nullptr, std::memory_order_release);
    s_state = kDestroyed;
    s_pRetired = log;
    pthread_mutex_unlock(&s_createMutex);
    log->StopWriting();
}

void CRtLog::StopWriting() {
    Guard guard(*m_pMutex);
    m_bEnable = false;
    PublishWrittenLevels();
}

CRtLog::CRtLog(InertTag)
    : m_pFiles{nullptr, nullptr},
      m_nPid(static_cast<uint32_t>(getpid())),
      m_szLogDir{},
      m_bEnable(false),
      m_nBufferLine(1),
      m_nFileSize(kDefaultFileSize),
      m_nInfoIndex(0),
      m_nErrorIndex(0),
      m_nDay(0),
      m_nMonth(0),
      m_szProcessName{},
      m_pMutex(new CRtMutexThreadRecursive),
      m_pSection(kSection),
      m_bModuleNameDisplay(true),
      m_nLevelMax(kDefaultLevelMax),
      m_nModuleMax(kDefaultModuleMax),
      m_LevelNames(kDefaultLevelMax + 1),
      m_ModuleNames(kDefaultModuleMax + 1),
      m_LevelEnabled(kDefaultLevelMax + 1),
      m_ModuleEnabled(kDefaultModuleMax + 1) {}

CRtLog::CRtLog() : CRtLog(InertTag()) {
    ReadSettings();
    if (m_bEnable) StartFiles(kAllFiles);
    PublishWrittenLevels();
}

CRtLog::~CRtLog() {}

void CRtLog::ReadSettings() {
    char dir[kPathMax + 1];
    if (get_string_param(m_pSection, "LOG_DIR", dir, sizeof(dir))) {
        snprintf(m_szLogDir, sizeof(m_szLogDir), "%s", dir);
    } else {
        snprintf(m_szLogDir, sizeof(m_szLogDir), "%s/logs", get_brvk_home_dir());
    }
    std::replace(m_szLogDir, m_szLogDir + strlen(m_szLogDir), '\\', '/');

    m_bEnable = get_bool_param(m_pSection, "LOG_ENABLE", 1);
    int fileSize = get_int_param(m_pSection, "LOG_FILE_SIZE");
    if (fileSize > 0) m_nFileSize = static_cast<uint64_t>(fileSize);
    int bufferLine = get_int_param(m_pSection, "LOG_BUFFER_LINE");
    m_nBufferLine = bufferLine <= 0 || bufferLine > kBufferLineMax ? 1 : bufferLine;
    m_bModuleNameDisplay = get_bool_param(m_pSection, "LOG_MODULE_NAME_DISPLAY", 1);

    int levelMax = get_int_param(m_pSection, "LOG_LEVEL_MAX");
    m_nLevelMax = levelMax == 0 ? kDefaultLevelMax : std::min(std::max(levelMax, 4), kSwitchMax);
    int moduleMax = get_int_param(m_pSection, "LOG_MODULE_MAX");
    m_nModuleMax = moduleMax < 1 ? kDefaultModuleMax : std::min(moduleMax, kSwitchMax);

    ReadSwitches("LOG_LEVEL_", m_nLevelMax, get_bool_param(m_pSection, "LOG_LEVEL_ALL", 1),
                 m_LevelNames, m_LevelEnabled);
    if (!m_LevelNames[0].text[0]) {
        for (int level = 0; level <= RT_LOG_LEVEL_FUNC; ++level) {
            snprintf(m_LevelNames[level].text, sizeof(Name), "%s", kDefaultLevelNames[level]);
        }
    }
    ReadSwitches("LOG_MODULE_", m_nModuleMax, get_bool_param(m_pSection, "LOG_MODULE_ALL", 1),
                 m_ModuleNames, m_ModuleEnabled);

    snprintf(m_szProcessName, sizeof(m_szProcessName), "%s",
             get_exec_name()[0] ? get_process_name() : "rt_log");
}

// The switch of each entry counts only when all is false; its name is taken either way.
void CRtLog::ReadSwitches(const char* prefix, int maximum, bool all, std::vector<Name>& names,
                          std::vector<int>& enabled) {
    names.assign(maximum + 1, Name{});
    enabled.assign(maximum + 1, 1);
    for (int i = 0; i <= maximum; ++i) {
        char key[32];
        char value[256];
        snprintf(key, sizeof(key), "%s%d", prefix, i);
        get_string_param(m_pSection, key, value, sizeof(value));
        int on = ParseSwitch(value, names[i].text, sizeof(Name));
        if (!all) enabled[i] = on;
    }
}

void CRtLog::TraceString(unsigned level, unsigned module, const char* text) {
    if (level > static_cast<unsigned>(m_nLevelMax) || module > static_cast<unsigned>(m_nModuleMax))
        return;
    Guard guard(*m_pMutex);
    if (!m_bEnable || !m_pFiles[LOG_FILE_INFO]) return;
    if (!text) text = "";
    CRtLogFileMgr* mgr = CRtLogFileMgr::Instance();

    if (m_LevelEnabled[level] && m_ModuleEnabled[module]) {
        WriteLine(m_pFiles[LOG_FILE_INFO], level, module, text);
    }
    // The line that crosses midnight or the size limit is the last one of the old file. The
    // date can only change with the second.
    const long long second = CRtTimeValue::GetTimeOfDay().GetSec();
    if (second != m_nDateSecond) {
        m_nDateSecond = second;
        if (TakeDate(RtLogLocalTime())) {
            StartFiles(LOG_FILE_INFO);
            StartFiles(LOG_FILE_ERROR);
        }
    }
    if (mgr->IsFull(m_pFiles[LOG_FILE_INFO])) StartFiles(LOG_FILE_INFO);

    if (m_pFiles[LOG_FILE_ERROR] && level == RT_LOG_LEVEL_ERROR && m_LevelEnabled[level]) {
        WriteLine(m_pFiles[LOG_FILE_ERROR], level, module, text);
        if (mgr->IsFull(m_pFiles[LOG_FILE_ERROR])) StartFiles(LOG_FILE_ERROR);
    }
}

void CRtLog::WriteLine(CRtLogFile* file, unsigned level, unsigned module, const char* text) {
    CRtLogFileMgr::Instance()->Write(file, m_LevelNames[level].text, m_ModuleNames[module].text,
                                     text, module != 0 && m_bModuleNameDisplay);
}

bool CRtLog::TakeDate(const struct tm& now) {
    if (now.tm_mday == m_nDay && now.tm_mon + 1 == m_nMonth) return false;
    m_nDay = now.tm_mday;
    m_nMonth = now.tm_mon + 1;
    m_nInfoIndex = 0;
    m_nErrorIndex = 0;
    return true;
}

// Caller holds the mutex (or is the constructor). The file it replaces is closed, which
// writes its buffered lines; with kAllFiles nothing is closed.
void CRtLog::StartFiles(int kind) {
    MakeDirectories(m_szLogDir);
    struct tm now = RtLogLocalTime();
    TakeDate(now);
    CRtLogFileMgr* mgr = CRtLogFileMgr::Instance();
    for (int k = LOG_FILE_INFO; k <= LOG_FILE_ERROR; ++k) {
        if (kind != kAllFiles && kind != k) continue;
        uint32_t& index = k == LOG_FILE_INFO ? m_nInfoIndex : m_nErrorIndex;
        char path[kPathMax + 1];
        snprintf(path, sizeof(path), kFilePatterns[k], m_szLogDir, m_szProcessName,
                 now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, static_cast<int>(m_nPid),
                 static_cast<int>(index));
        index = (index + 1) % kFileIndexCount;
        if (kind != kAllFiles && m_pFiles[k]) mgr->Close(m_pFiles[k]);
        m_pFiles[k] = mgr->Open(path);
    }
    mgr->RefreshSettings(m_nFileSize, static_cast<unsigned>(m_nBufferLine));
    PublishWrittenLevels();
}

void CRtLog::PublishWrittenLevels() {
    uint64_t levels = 0;
    if (m_bEnable && m_pFiles[LOG_FILE_INFO] && m_ModuleEnabled[0]) {
        for (int level = 0; level <= m_nLevelMax && level < 64; ++level)
            if (m_LevelEnabled[level]) levels |= uint64_t(1) << level;
    }
    m_WrittenLevels.store(levels, std::memory_order_relaxed);
}

RtResult CRtLog::RegisterModule(unsigned module, const char* name) {
    if (module == 0 || module > static_cast<unsigned>(m_nModuleMax)) return RT_ERROR_INVALID_ARG;
    Guard guard(*m_pMutex);
    snprintf(m_ModuleNames[module].text, sizeof(Name), "%s", name ? name : "");
    return RT_OK;
}

void CRtLog::SetLogLevel(int n) {
    if (n < -1 || n > m_nLevelMax) return;
    Guard guard(*m_pMutex);
    for (int level = 0; level <= m_nLevelMax; ++level) m_LevelEnabled[level] = level <= n;
    PublishWrittenLevels();
}

void CRtLog::setLogPath(const char* path, int length) {
    if (!path || length <= 0) return;
    Guard guard(*m_pMutex);
    std::fill(m_LevelEnabled.begin(), m_LevelEnabled.end(), 1);
    size_t taken = strnlen(path, std::min<size_t>(static_cast<size_t>(length), kPathMax));
    memcpy(m_szLogDir, path, taken);
    m_szLogDir[taken] = '\0';
    if (m_bEnable) StartFiles(kAllFiles);
    PublishWrittenLevels();
}

CRtString CRtLog::GetFilePath(LogFileKind kind) {
    Guard guard(*m_pMutex);
    CRtLogFile* file = m_pFiles[kind];
    return CRtString(file ? file->GetPath() : "");
}
