#ifndef RT_LOG_FILE_H
#define RT_LOG_FILE_H

#include <cstdint>
#include <cstdio>
#include <memory>

// One log file and its line buffer. The file always ends with the end marker, which each flush
// overwrites with the new lines and a new marker; at the size limit the marker gives way to the
// END OF FILE line and the file is full.
// Not locked itself: the file manager serialises every call.
class CRtLogFile {
public:
    // Creates (or empties) the file, owner-only. A file that cannot be opened exists anyway
    // and writes nothing.
    explicit CRtLogFile(const char* path);
    // Writes the buffered lines, then closes.
    ~CRtLogFile();

    const char* GetPath() const { return m_szPath; }
    bool IsFull() const { return m_bFull; }
    bool HasSettings() const { return m_bSettingsApplied; }

    // Sizes the buffer for lines per flush and starts it with the "$PID: " line.
    void RefreshSettings(uint64_t sizeLimit, unsigned lines);
    void Write(const char* levelName, const char* moduleName, const char* text, bool display);

private:
    friend class CRtLogFileMgr;

    void Flush();

    CRtLogFile* m_pNext;  // the file manager's list
    bool m_bFull;
    bool m_bSettingsApplied;
    FILE* m_pFile;
    char m_szPath[512];
    uint64_t m_nBytesWritten;
    uint64_t m_nSizeLimit;
    unsigned m_nLinesPerFlush;
    size_t m_nBufferSize;
    std::unique_ptr<char[]> m_pBuffer;
    size_t m_nUsed;
    unsigned m_nLines;
    // "$YYYYMMDD HH:MM:SS." of the second m_nStampSecond, made once per second.
    long long m_nStampSecond;
    char m_szStamp[32];
    size_t m_nStampLength;

    CRtLogFile(const CRtLogFile&) = delete;
    CRtLogFile& operator=(const CRtLogFile&) = delete;
};

#endif
