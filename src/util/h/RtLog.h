#ifndef RT_LOG_H
#define RT_LOG_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "util/h/RtDefines.h"
#include "util/h/RtThreadAnnotations.h"

// Included by every log site, so it includes no other framework header but the result codes
// and the thread-safety marks.
class CRtString;
class CRtLogFile;
class CRtMutexThreadRecursive;

// Text that came from outside this process (a peer's or a server's name, path, address or
// message), marked for a log line: the recorder writes it with a line feed as \n, a carriage
// return as \r, a tab as \t, a backslash as \\ and any other control byte as \xHH, so that it
// can neither end the line nor pass for a line of its own; other bytes go as they are. It
// points into the text it was made from, which must outlive the line.
struct CRtLogPeerText {
    const char* text;
    size_t length;
};
CRtLogPeerText RtPeerText(const CRtString& aText);
CRtLogPeerText RtPeerText(const char* aText);
inline CRtLogPeerText RtPeerText(const char* aText, size_t aLength) {
    return CRtLogPeerText{aText, aText ? aLength : 0};
}

// The process-wide logger. Every enabled line goes to the info file and ERROR lines once more
// to the error file; files are renewed at local midnight and at the size limit. Settings come
// once, at creation, from the "LOG" section of the configuration file.
// Any thread may log: all state is guarded by one recursive mutex, always taken before the
// file manager's.
class CRtLog {
public:
    enum {
        RT_LOG_LEVEL_ERROR = 0,
        RT_LOG_LEVEL_WARNING = 1,
        RT_LOG_LEVEL_INFO = 2,
        RT_LOG_LEVEL_STATE = 3,
        RT_LOG_LEVEL_FUNC = 4,
    };

    // Switches the next integer written to a recorder to hexadecimal (0) or back (1).
    enum _Ordix { HEX = 0, DECIMAL = 1 };

    enum LogFileKind { LOG_FILE_INFO = 0, LOG_FILE_ERROR = 1 };

    // Builds one line in the caller's buffer; keeps the last 64 bytes of the buffer unused.
    // Lives on the caller's stack and needs no lock.
    class CRtLogRecorder {
    public:
        CRtLogRecorder(char* buffer, size_t size);
        virtual ~CRtLogRecorder() {}

        CRtLogRecorder& operator<<(const char* s);
        CRtLogRecorder& operator<<(char c);
        CRtLogRecorder& operator<<(unsigned char c);
        CRtLogRecorder& operator<<(short n);
        CRtLogRecorder& operator<<(unsigned short n);
        CRtLogRecorder& operator<<(int n);
        CRtLogRecorder& operator<<(unsigned int n);
        CRtLogRecorder& operator<<(long n);
        CRtLogRecorder& operator<<(unsigned long n);
        CRtLogRecorder& operator<<(long long n);
        CRtLogRecorder& operator<<(unsigned long long n);
        CRtLogRecorder& operator<<(float f);
        CRtLogRecorder& operator<<(double d);
        CRtLogRecorder& operator<<(const void* p);
        CRtLogRecorder& operator<<(const CRtString& s);
        CRtLogRecorder& operator<<(const CRtLogPeerText& t);
        CRtLogRecorder& operator<<(_Ordix o);

        operator char*() { return m_pBuffer; }

    private:
        template <typename T>
        CRtLogRecorder& AppendInteger(T n);
        void Append(const char* text, size_t len);

        char* m_pBuffer;
        size_t m_nSize;
        size_t m_nWritten;
        bool m_bHex;
    };

    // Created on first use; later calls from any thread return the same logger. After Destroy
    // an inert logger that writes nothing is returned, so late lines at exit are dropped
    // rather than reopening (and emptying) today's files.
    static CRtLog* Instance();
    // The exit handler. The logger stops writing, once a line in progress on another thread is
    // done, but is never freed: a thread may still hold it. Its files are closed with the file
    // registry, after this. Called before any logger was made, it keeps one from being made.
    static void Destroy();

    void TraceString(unsigned level, unsigned module, const char* text);
    // Whether a line of module 0 at this level would be written now; no lock. Levels beyond
    // the first 64 always answer yes and leave the decision to TraceString.
    bool WritesLevel(unsigned level) const {
        return level >= 64 || ((m_WrittenLevels.load(std::memory_order_relaxed) >> level) & 1u);
    }
    // Names module 1 to the module maximum; RT_ERROR_INVALID_ARG for any other number.
    RtResult RegisterModule(unsigned module, const char* name);
    // Enables levels 0 to n for n from -1 to the level maximum; other values are ignored.
    void SetLogLevel(int n);
    // Enables every level and opens a new info and error file in the first length characters
    // of path; the files opened before stay open until exit.
    void setLogPath(const char* path, int length);

    const char* GetLogDir() const { return m_szLogDir; }
    const char* GetProcessName() const { return m_szProcessName; }
    // The path of the file now in use of that kind, "" when there is none; lets tests and
    // tools read back what was written.
    CRtString GetFilePath(LogFileKind kind);

protected:
    // Reads the settings and opens the first files.
    CRtLog();
    virtual ~CRtLog();

private:
    enum { kPathMax = 511, kNameMax = 63 };
    struct Name {
        char text[kNameMax + 1];
    };

    // Default settings, logging off, no files: the state before the settings are read, and
    // the inert logger itself.
    struct InertTag {};
    explicit CRtLog(InertTag);
    void StopWriting();

    // The constructor reads the settings and starts the files before the logger is shared.
    void ReadSettings() RT_REQUIRES(*m_pMutex);
    void ReadSwitches(const char* prefix, int maximum, bool all, std::vector<Name>& names,
                      std::vector<int>& enabled);
    // Starts the files of one kind, or of both with kAllFiles.
    void StartFiles(int kind) RT_REQUIRES(*m_pMutex);
    // Stores a new date and restarts the file numbers; true when the date changed.
    bool TakeDate(const struct tm& now) RT_REQUIRES(*m_pMutex);
    void WriteLine(CRtLogFile* file, unsigned level, unsigned module, const char* text)
        RT_REQUIRES(*m_pMutex);
    // Stores which levels of module 0 are written, after any change to what decides it.
    void PublishWrittenLevels() RT_REQUIRES(*m_pMutex);

    static const int kAllFiles = -1;

    CRtLogFile* m_pFiles[2] RT_GUARDED_BY(*m_pMutex);
    uint32_t m_nPid;
    char m_szLogDir[kPathMax + 1] RT_GUARDED_BY(*m_pMutex);
    bool m_bEnable RT_GUARDED_BY(*m_pMutex);
    int m_nBufferLine;
    uint64_t m_nFileSize;
    uint32_t m_nInfoIndex RT_GUARDED_BY(*m_pMutex);
    uint32_t m_nErrorIndex RT_GUARDED_BY(*m_pMutex);
    int m_nDay RT_GUARDED_BY(*m_pMutex);
    int m_nMonth RT_GUARDED_BY(*m_pMutex);
    long long m_nDateSecond RT_GUARDED_BY(*m_pMutex) = -1;  // when the date was last read
    char m_szProcessName[kPathMax + 1];
    std::unique_ptr<CRtMutexThreadRecursive> m_pMutex;
    const char* m_pSection;
    bool m_bModuleNameDisplay;
    int m_nLevelMax;
    int m_nModuleMax;
    std::vector<Name> m_LevelNames;
    std::vector<Name> m_ModuleNames RT_GUARDED_BY(*m_pMutex);
    std::vector<int> m_LevelEnabled RT_GUARDED_BY(*m_pMutex);
    std::vector<int> m_ModuleEnabled;
    // Bit n: a module-0 line of level n is written. Read without the lock by WritesLevel.
    std::atomic<uint64_t> m_WrittenLevels{0};

    CRtLog(const CRtLog&) = delete;
    CRtLog& operator=(const CRtLog&) = delete;
};

#endif
