#include "util/framework/RtLogFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "util/framework/RtLogTime.h"

namespace {

const char kEndMarker[] = ">>>>> End of Log <<<<<\n";
const size_t kEndMarkerLen = sizeof(kEndMarker) - 1;
const char kEndOfFile[] =
    "-----------------------------  END OF FILE  -----------------------------\n";
const size_t kLineRoom = 2048;
const size_t kBufferExtra = 22;

// Opens path for writing, created or emptied, owner-only. The directory must be a real one
// (not a symbolic link) of our own and the file is never reached through a link, so nobody
// else can point the log at another file or read it.
FILE* OpenLogFile(const char* path) {
    const char* slash = strrchr(path, '/');
    std::string dir = slash ? std::string(path, slash) : std::string(".");
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();  // a trailing "/" follows links
    if (dir.empty()) dir = "/";
    const char* name = slash ? slash + 1 : path;

    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return nullptr;
    struct stat st;
    int fd = -1;
    if (fstat(dirFd, &st) == 0 && st.st_uid == geteuid()) {
        fd = openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    close(dirFd);
    if (fd < 0) return nullptr;
    FILE* file = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fchmod(fd, 0600) == 0) {
        file = fdopen(fd, "w");
    }
    if (!file) close(fd);
    return file;
}

}  // namespace

CRtLogFile::CRtLogFile(const char* path)
    : m_pNext(nullptr),
      m_bFull(false),
      m_bSettingsApplied(false),
      m_pFile(OpenLogFile(path)),
      m_nBytesWritten(0),
      m_nSizeLimit(0),
      m_nLinesPerFlush(1),
      m_nBufferSize(0),
      m_nUsed(0),
      m_nLines(0) {
    snprintf(m_szPath, sizeof(m_szPath), "%s", path);
}

CRtLogFile::~CRtLogFile() {
    if (!m_pFile) return;
    if (m_nUsed > 0) Flush();
    fclose(m_pFile);
}

void CRtLogFile::RefreshSettings(uint64_t sizeLimit, unsigned lines) {
    m_nSizeLimit = sizeLimit;
    m_nLinesPerFlush = lines;
    m_nBufferSize = lines * kLineRoom + kBufferExtra;
    // The end marker always fits behind a full buffer.
    m_pBuffer.reset(new char[m_nBufferSize + 1 + kEndMarkerLen]);
    m_nUsed = static_cast<size_t>(
        snprintf(m_pBuffer.get(), m_nBufferSize + 1, "$PID: %d\n", static_cast<int>(getpid())));
    m_nLines = 0;
    m_bSettingsApplied = true;
}

void CRtLogFile::Write(const char* levelName, const char* moduleName, const char* text,
                       bool display) {
    if (!m_pFile || !m_pBuffer) return;
    int msec = 0;
    struct tm now = RtLogLocalTime(&msec);
    unsigned long thread = static_cast<unsigned long>(pthread_self());
    char* at = m_pBuffer.get() + m_nUsed;
    size_t room = m_nBufferSize - m_nUsed;
    int len = display
                  ? snprintf(at, room + 1, "$%04d%02d%02d %02d:%02d:%02d.%03d %lu %s: [%s] %s\n",
                             now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                             now.tm_min, now.tm_sec, msec, thread, levelName, moduleName, text)
                  : snprintf(at, room + 1, "$%04d%02d%02d %02d:%02d:%02d.%03d %lu %s: %s\n",
                             now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                             now.tm_min, now.tm_sec, msec, thread, levelName, text);
    if (len < 0) return;
    size_t stored = std::min(static_cast<size_t>(len), room);
    if (stored > 0 && stored < static_cast<size_t>(len)) at[stored - 1] = '\n';  // keep lines apart
    m_nUsed += stored;
    if (++m_nLines < m_nLinesPerFlush) return;

    Flush();
    if (m_nBytesWritten >= m_nSizeLimit) {
        m_bFull = true;
        fseeko(m_pFile, static_cast<off_t>(m_nBytesWritten), SEEK_SET);
        fputs(kEndOfFile, m_pFile);
        fflush(m_pFile);
    }
}

// Writes the buffer over the previous end marker (the counted size is where it starts).
void CRtLogFile::Flush() {
    memcpy(m_pBuffer.get() + m_nUsed, kEndMarker, kEndMarkerLen);
    fseeko(m_pFile, static_cast<off_t>(m_nBytesWritten), SEEK_SET);
    size_t written = fwrite(m_pBuffer.get(), 1, m_nUsed + kEndMarkerLen, m_pFile);
    m_nBytesWritten += std::min(written, m_nUsed);
    fflush(m_pFile);
    m_nUsed = 0;
    m_nLines = 0;
}
