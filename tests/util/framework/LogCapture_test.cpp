#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "util/h/RtDebug.h"

namespace {

TEST(LogCapture, SeesOnlyLinesLoggedSinceItWasMadeEachInItsFile) {
    RT_WARNING_TRACE("CLogCaptureTest::Before, logged before the capture");
    LogCapture log;
    int value = 1;
    RT_WARNING_TRACE("CLogCaptureTest::Warn, value=" << value);
    const int line = __LINE__ + 1;
    RT_ASSERTE(value == 2);

    const std::string assertion =
        std::string(__FILE__) + ":" + std::to_string(line) + " Assert failed: value == 2\n";
    EXPECT_FALSE(log.InfoHas("CLogCaptureTest::Before"));
    EXPECT_TRUE(log.InfoHas(" WARN: CLogCaptureTest::Warn, value=1\n"));
    EXPECT_TRUE(log.InfoHas(" ERROR: " + assertion));
    EXPECT_FALSE(log.ErrorHas("CLogCaptureTest::Warn"));
    EXPECT_TRUE(log.ErrorHas(" ERROR: " + assertion));
    const std::string info = log.Info();
    EXPECT_EQ(2, std::count(info.begin(), info.end(), '\n'));
}

TEST(LogCapture, LinesOfAFileLeaveOutItsFirstLineAndClosingMarker) {
    const std::string end =
        "-----------------------------  END OF FILE  -----------------------------\n";
    struct Case {
        std::string file;
        std::string lines;
    };
    const Case cases[] = {
        {"", ""},
        {"$PID: 12\n>>>>> End of Log <<<<<\n", ""},
        {"$PID: 12\n$a\n$b\n>>>>> End of Log <<<<<\n", "$a\n$b\n"},
        {"$PID: 12\n$a\n" + end, "$a\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lines, LogCapture::LinesOf(c.file)) << c.file;
}

}  // namespace
