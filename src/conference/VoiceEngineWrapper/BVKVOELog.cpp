#include "conference/VoiceEngineWrapper/BVKVOELog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "conference/VoiceEngineWrapper/IBVKVoiceEngine.h"

void BVKVOELog(IBVKVoiceEngineSink* sink, const char* format, ...) {
    if (!sink) return;
    char line[1024];
    std::memset(line, 0, sizeof(line));
    // Room stays for CR LF and the terminating NUL.
    const size_t room = sizeof(line) - 3;
    va_list args;
    va_start(args, format);
    int written = vsnprintf(line, room + 1, format, args);
    va_end(args);
    if (written < 0) written = 0;
    size_t length = static_cast<size_t>(written) > room ? room : static_cast<size_t>(written);
    line[length] = '\r';
    line[length + 1] = '\n';
    line[length + 2] = '\0';
    sink->OnLogCallBack(line);
}
