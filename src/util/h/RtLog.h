#ifndef RT_LOG_H
#define RT_LOG_H

#include <cstddef>

class CRtString;

// The process-wide logger. Any thread may log.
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

    // Builds one line in the caller's buffer; keeps 64 bytes of the buffer unused.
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
        CRtLogRecorder& operator<<(_Ordix o);

        operator char*() { return m_pBuffer; }

    private:
        void Append(const char* text, size_t len);

        char* m_pBuffer;
        size_t m_nSize;
        size_t m_nWritten;
        bool m_bHex;
    };

    static CRtLog* Instance();
    void TraceString(unsigned level, unsigned module, const char* text);

protected:
    CRtLog();
    virtual ~CRtLog();
};

#endif
