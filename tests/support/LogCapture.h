#ifndef LOG_CAPTURE_H
#define LOG_CAPTURE_H

#include <string>

#include "util/h/RtLog.h"

// Reads back the lines this process's logger wrote to its current info and error files since
// the capture was made, without the "$PID" line and the end marker; a file renewed meanwhile
// is followed into its successor. It sees what was flushed, which with the default settings
// is every line. Use from the test's thread while nothing else logs heavily.
//
//   LogCapture log;
//   CallSomethingThatAsserts();
//   EXPECT_TRUE(log.ErrorHas("Assert failed: aSink"));
class LogCapture {
public:
    LogCapture();

    std::string Info() const { return Since(m_info); }
    std::string Error() const { return Since(m_error); }
    bool InfoHas(const std::string& text) const { return Info().find(text) != std::string::npos; }
    bool ErrorHas(const std::string& text) const { return Error().find(text) != std::string::npos; }

    // The lines of a log file's text: its first ("$PID") line and its closing marker dropped.
    static std::string LinesOf(const std::string& fileText);

private:
    struct Mark {
        CRtLog::LogFileKind kind;
        std::string path;
        size_t offset;
    };

    static Mark MarkNow(CRtLog::LogFileKind kind);
    static std::string Since(const Mark& mark);

    Mark m_info;
    Mark m_error;
};

#endif
