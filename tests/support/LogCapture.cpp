/*
 * Reads the log files back from disk and returns what was added after a remembered point. A mark
 * holds a file's path and the length of its stripped text; Since strips the same file the same way
 * and cuts that length off the front.
 */
#include "support/LogCapture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "util/h/RtString.h"

namespace {

const char kEndMarker[] = ">>>>> End of Log <<<<<\n";
const char kEndOfFile[] =
    "-----------------------------  END OF FILE  -----------------------------\n";

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string LinesOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return LogCapture::LinesOf(text.str());
}

std::string CurrentPath(CRtLog::LogFileKind kind) { return CRtLog::Instance()->GetFilePath(kind); }

}  // namespace

LogCapture::LogCapture()
    : m_info(MarkNow(CRtLog::LOG_FILE_INFO)), m_error(MarkNow(CRtLog::LOG_FILE_ERROR)) {}

std::string LogCapture::LinesOf(const std::string& fileText) {
    std::string lines = fileText;
    if (lines.compare(0, 6, "$PID: ") == 0) {
        size_t end = lines.find('\n');
        lines.erase(0, end == std::string::npos ? lines.size() : end + 1);
    }
    // The End of Log line is tried first, so both go only where it stands last, after the END OF
    // FILE line.
    for (const char* tail : {kEndMarker, kEndOfFile}) {
        if (EndsWith(lines, tail)) lines.resize(lines.size() - std::string(tail).size());
    }
    return lines;
}

LogCapture::Mark LogCapture::MarkNow(CRtLog::LogFileKind kind) {
    std::string path = CurrentPath(kind);
    return Mark{kind, path, LinesOfFile(path).size()};
}

std::string LogCapture::Since(const Mark& mark) {
    std::string path = CurrentPath(mark.kind);
    std::string lines = LinesOfFile(mark.path);
    lines.erase(0, std::min(mark.offset, lines.size()));
    // After a change of file, the rest of the old one comes first, then the whole of the current
    // one.
    if (path != mark.path) lines += LinesOfFile(path);
    return lines;
}
