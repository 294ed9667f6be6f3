/*
 * Checks the request text that RequestBuilder composes for an action from its format and
 * arguments. Each typedef fixes the argument count and the action, and one CRtString is reused
 * through the first test, so a Build has to replace what the call before it left. The second test
 * passes one byte string through the character set functions and expects it back unchanged.
 */
#include "conference/WebAccess/RequestBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "conference/WebAccess/WebCharset.h"

typedef RequestBuilder<1, WA_ACTION_SITE_INFO> SiteInfoBuilder;
typedef RequestBuilder<2, WA_ACTION_TERMINAL_UPDATE> TerminalBuilder;
typedef RequestBuilder<9, WA_ACTION_JOIN> JoinBuilder;
typedef RequestBuilder<11, WA_ACTION_START> StartBuilder;
typedef RequestBuilder<2, WA_ACTION_CONF_INFO> InfoBuilder;

TEST(RequestBuilder, EachActionTakesItsFormAndATextThatWouldBeCutIsRefused) {
    CRtString text;
    EXPECT_EQ(0, SiteInfoBuilder(1).Build(text, "1.0"));
    EXPECT_EQ("meeting/remoteServlet?funcName=getSiteInfo&clientVersion=1.0", std::string(text));
    EXPECT_EQ(0, SiteInfoBuilder().Build(text, ""));
    EXPECT_EQ("?from=CK&clientVersion=", std::string(text));
    EXPECT_EQ(0, TerminalBuilder().Build(text, 5u, "1.0.0.0"));
    EXPECT_EQ("remoteServlet?funcName=getCKTerminalUpdate", std::string(text));
    // The terminal format has no conversions, so 99 and x give the same text as 5 and 1.0.0.0.
    EXPECT_EQ(0, TerminalBuilder().Build(text, 99u, "x"));
    EXPECT_EQ("remoteServlet?funcName=getCKTerminalUpdate", std::string(text));
    EXPECT_EQ(Web_Format_JoinConference,
              std::string(JoinBuilder().GetFormat()));
    EXPECT_EQ("", std::string(RequestBuilderAction<WA_ACTION_JOIN>(1).GetFormat()));
    EXPECT_EQ(Web_Format_JoinConference,
              std::string(RequestBuilderAction<WA_ACTION_JOIN>(0).GetFormat()));
    // The eleventh start argument reaches no conversion.
    EXPECT_EQ(0, StartBuilder().Build(text, 1u, 2u, "u", "e", "c", 3u, 4u,
                                                            "p", 17u, "t", "never sent"));
    EXPECT_EQ(std::string::npos, text.find("never sent"));

    // The longest text accepted is 2047 characters: 1995 from the caller plus 52 from the format.
    // With 1996 the total is 2048, and Build fails with an empty text instead of a cut one.
    const struct {
        size_t length;
        int result;
    } cases[] = {  // the format itself holds 52 characters
        {2047 - 52, 0}, {2048 - 52, RT_ERROR_INVALID_ARG}, {3000, RT_ERROR_INVALID_ARG}};
    for (const auto& c : cases) {
        std::string conf(c.length, 'x');
        int rv = InfoBuilder().Build(text, conf.c_str(), "");
        EXPECT_EQ(c.result, rv) << c.length;
        if (rv == 0) {
            EXPECT_EQ(2047u, text.size());
        } else {
            EXPECT_EQ("", std::string(text)) << c.length;
        }
    }
}

TEST(RequestBuilder, CharacterSetFunctionsKeepEveryByte) {
    // The length is given because the text holds a zero byte; without it the string would end
    // after the first letter.
    const std::string text("a\0\xE4\xB8\xAD\xFFz", 7);
    CRtString (*const functions[])(const CRtString&) = {Ascii2UTF8,   UTF82Ascii,   Unicode2Ascii,
                                                         Ascii2Unicode, UTF82Unicode, Unicode2UTF8};
    for (auto function : functions) EXPECT_EQ(text, std::string(function(text)));
}
