#ifndef REQUEST_BUILDER_H
#define REQUEST_BUILDER_H

#include <cstdarg>
#include <cstdio>
#include <string>

#include "conference/WebAccess/WebFormats.h"
#include "util/h/RtDefines.h"
#include "util/h/RtString.h"

// The box and saas format pair of one action, as template arguments.
template <const char* Box, const char* Saas>
struct Format {
    static const char* const box_str;
    static const char* const saas_str;
};
template <const char* Box, const char* Saas>
const char* const Format<Box, Saas>::box_str = Box;
template <const char* Box, const char* Saas>
const char* const Format<Box, Saas>::saas_str = Saas;

template <int Action>
struct ActionFormatPair;
template <>
struct ActionFormatPair<WA_ACTION_SITE_INFO> {
    typedef Format<Web_Format_GetSiteInfo_BOX, Web_Format_GetSiteInfo_SAAS> type;
};
template <>
struct ActionFormatPair<WA_ACTION_LOGIN> {
    typedef Format<Null, Web_Format_Login> type;
};
template <>
struct ActionFormatPair<WA_ACTION_CK_UPDATE_INFO> {
    typedef Format<Null, Web_Format_GetCKUpdateInfo> type;
};
template <>
struct ActionFormatPair<WA_ACTION_TERMINAL_UPDATE> {
    typedef Format<Null, Web_Format_GetTerminalUpdate> type;
};
template <>
struct ActionFormatPair<WA_ACTION_START> {
    typedef Format<Null, Web_Format_StartConference> type;
};
template <>
struct ActionFormatPair<WA_ACTION_JOIN> {
    typedef Format<Null, Web_Format_JoinConference> type;
};
template <>
struct ActionFormatPair<WA_ACTION_CONF_INFO> {
    typedef Format<Null, Web_Format_GetConferenceInfo> type;
};

template <int Action>
class ActionFormat {
public:
    ActionFormat()
        : box(ActionFormatPair<Action>::type::box_str),
          saas(ActionFormatPair<Action>::type::saas_str) {}
    CRtString box;
    CRtString saas;
};

template <int Action>
class RequestBuilderAction {
public:
    explicit RequestBuilderAction(int aBox) {
        ActionFormat<Action> formats;
        m_format = aBox ? formats.box : formats.saas;
    }
    const CRtString& GetFormat() const { return m_format; }

protected:
    CRtString m_format;
};

// Formats printf-style into a buffer of aBufferSize bytes. A text that does not fit is an
// error, never a cut request: 10008 and aText empty.
inline int FormatRequestText(CRtString& aText, size_t aBufferSize, const char* aFormat, ...) {
    std::string buffer(aBufferSize, '\0');
    va_list args;
    va_start(args, aFormat);
    int n = vsnprintf(&buffer[0], aBufferSize, aFormat, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= aBufferSize) {
        aText.clear();
        return RT_ERROR_INVALID_ARG;
    }
    buffer.resize(static_cast<size_t>(n));
    aText = buffer;
    return RT_OK;
}

// Writes Argc arguments (unsigned numbers, const char* texts) into the action's chosen format;
// surplus arguments that the format does not convert are ignored.
template <int Argc, int Action>
class RequestBuilder : public RequestBuilderAction<Action> {
public:
    static const size_t kBufferSize = 2048;

    RequestBuilder() : RequestBuilderAction<Action>(0) {}
    explicit RequestBuilder(int aBox) : RequestBuilderAction<Action>(aBox) {
        static_assert(Action == WA_ACTION_SITE_INFO, "only the site information has two forms");
    }

    // 0, or 10008 when the text would pass 2,047 characters (nothing is then to be sent).
    template <class... Args>
    int Build(CRtString& aText, Args... aArgs) const {
        static_assert(sizeof...(Args) == Argc, "the action's argument count");
        return FormatRequestText(aText, kBufferSize, this->m_format.c_str(), aArgs...);
    }
};

#endif
