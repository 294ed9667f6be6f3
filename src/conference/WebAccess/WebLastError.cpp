/*
 * Both statics live inside functions, so they are built on first use and are ready even for a
 * caller that runs during static initialisation of another source file.
 */
#include "conference/WebAccess/WebLastError.h"

#include <mutex>

namespace {

std::mutex& LastErrorMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

CRtString& LastErrorText() {
    static CRtString s_text("no error");
    return s_text;
}

}  // namespace

void Error(const CRtString& aText) {
    std::lock_guard<std::mutex> guard(LastErrorMutex());
    LastErrorText() = aText;
}

void NoError() { Error("no error"); }

CRtString Web_GetLastError() {
    std::lock_guard<std::mutex> guard(LastErrorMutex());
    return LastErrorText();
}
