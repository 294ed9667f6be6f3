#include "util/framework/RtLogFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
      m_nLines(0),
      m_nStampSecond(-1),
      m_szStamp{},
      m_nStampLength(0) {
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

namespace {
// Appends to a line of at most aRoom characters, counting what would not fit as well, as
// snprintf counts.
struct LineWriter {
    char* at;
    size_t room;
    size_t length = 0;
    void Put(const char* aText, size_t aLength) {
        if (length < room) memcpy(at + length, aText, std::min(aLength, room - length));
        length += aLength;
    }
    void Put(const char* aText) { Put(aText, strlen(aText)); }
    void PutNumber(unsigned long aValue, int aDigits) {
        char digits[24];
        int n = 0;
        do {
            digits[sizeof(digits) - 1 - n++] = static_cast<char>('0' + aValue % 10);
            aValue /= 10;
        } while (aValue > 0 || n < aDigits);
        Put(digits + sizeof(digits) - n, static_cast<size_t>(n));
    }
};
}  // namespace

void CRtLogFile::Write(const char* levelName, const char* moduleName, const char* text,
                       bool display) {
    if (!m_pFile || !m_pBuffer) return;
    const CRtTimeValue now = CRtTimeValue::GetTimeOfDay();
    if (now.GetSec() != m_nStampSecond) {
        // The calendar fields change once a second: they are formatted once a second.
        m_nStampSecond = now.GetSec();
        time_t sec = static_cast<time_t>(m_nStampSecond);
        struct tm local;
        localtime_r(&sec, &local);
        int length = snprintf(m_szStamp, sizeof(m_szStamp), "$%04d%02d%02d %02d:%02d:%02d.",
                              local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, local.tm_sec);
        m_nStampLength =
            length > 0 ? std::min(static_cast<size_t>(length), sizeof(m_szStamp) - 1) : 0;
    }
    LineWriter line{m_pBuffer.get() + m_nUsed, m_nBufferSize - m_nUsed};
    line.Put(m_szStamp, m_nStampLength);
    line.PutNumber(static_cast<unsigned long>(now.GetUsec() / 1000), 3);
    line.Put(" ");
    line.PutNumber(static_cast<unsigned long>(pthread_self()), 1);
    line.Put(" ");
    line.Put(levelName);
    line.Put(": ");
    if (display) {
        line.Put("[");
        line.Put(moduleName);
        line.Put("] ");
    }
    line.Put(text);
    line.Put("\n");
    size_t stored = std::min(line.length, line.room);
    char* at = line.at;
    if (stored > 0 && stored < line.length) at[stored - 1] = '\n';  // keep lines apart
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
    // One positioned write: no seek and no copy through the stream's own buffer.
    const int fd = fileno(m_pFile);
    const char* from = m_pBuffer.get();
    const size_t length = m_nUsed + kEndMarkerLen;
    size_t written = 0;
    while (written < length) {
        const ssize_t n = pwrite(fd, from + written, length - written,
                                 static_cast<off_t>(m_nBytesWritten + written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    m_nBytesWritten += std::min(written, m_nUsed);
    m_nUsed = 0;
    m_nLines = 0;
}
