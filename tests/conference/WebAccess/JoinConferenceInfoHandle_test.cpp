#include "conference/WebAccess/JoinConferenceInfoHandle.h"

#include <gtest/gtest.h>

#include <string>

#include "conference/WebAccess/WebLastError.h"

namespace {

std::string Reply(const std::string& aMessage, const std::string& aRest = std::string()) {
    return "<r><return>0</return><confDownloadUrl>http://dl/</confDownloadUrl>" + aRest +
           "<message>" + aMessage + "</message></r>";
}

std::string P(const std::string& aName, const std::string& aValue) {
    return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
}

}  // namespace

TEST(JoinConferenceInfoHandle, RepliesBecomeLoaderAndMeetingSectionsAndThePsBlock) {
    const struct {
        const char* name;
        std::string reply;
        int code;
        const char* lastError;
        const char* loader;
        std::string meeting;
        std::string ps;
    } cases[] = {
        {"bare", "<r><return>0</return></r>", 0, "no error", "[bvkloader]", "\n\n[Meeting]\n", ""},
        {"loader keys in order, empty ones left out",
         Reply("", "<bvkloader><LocalPath>/l</LocalPath><RootURL>http://r/</RootURL>"
                   "<DownFileURL></DownFileURL><Other>x</Other></bvkloader>"),
         0, "no error", "[bvkloader]\nRootURL=http://r/\nLocalPath=/l",
         "\n\n[Meeting]\nWebServiceIP=\n", ""},
        {"renames, dollar removal and the display name",
         Reply("<ps>" + P("Role", "1") + P("ConfId", "123") + P("role", "2") +
               P("UserInfoName", "from site") + P("$ServiceType", "29") + P("a$b", "c$d") +
               P("", "skipped") + "<p><n>novalue</n></p><q><n>other</n><v>tag</v></q></ps>"
               "<WebServiceIP>10.0.0.1</WebServiceIP>"),
         0, "no error", "[bvkloader]",
         "\n\n[Meeting]\nUserRole=1\nMeetingNo=123\nrole=2\nUserInfoName=User One\n"
         "ServiceType=29\nab=cd\nnovalue=\nother=tag\nWebServiceIP=10.0.0.1\n",
         "<ps><p><n>Role</n><v>1</v></p><p><n>ConfId</n><v>123</v></p><p><n>role</n><v>2</v></p>"
         "<p><n>UserInfoName</n><v>from site</v></p><p><n>$ServiceType</n><v>29</v></p>"
         "<p><n>a$b</n><v>c$d</v></p><p><n></n><v>skipped</v></p><p><n>novalue</n></p>"
         "<q><n>other</n><v>tag</v></q></ps>"},
        {"session load with a capital E only",
         Reply("<ps>" + P("$SessionLoad", "1.5E-3") + P("$SessionLoad", "0.25") +
               P("$SessionLoad", "2e-1") + P("$SessionLoad", "xE") + "</ps>"),
         0, "no error", "[bvkloader]",
         "\n\n[Meeting]\nSessionLoad=0.001500\nSessionLoad=0.25\nSessionLoad=2e-1\n"
         "SessionLoad=0.000000\nWebServiceIP=\n",
         "<ps><p><n>$SessionLoad</n><v>1.5E-3</v></p><p><n>$SessionLoad</n><v>0.25</v></p>"
         "<p><n>$SessionLoad</n><v>2e-1</v></p><p><n>$SessionLoad</n><v>xE</v></p></ps>"},
        {"a loader value keeps its dollar",
         "<r><return>0</return><bvkloader><RootURL>a$b</RootURL></bvkloader></r>", 0, "no error",
         "[bvkloader]\nRootURL=a$b", "\n\n[Meeting]\n", ""},
        {"an element before the first p is ignored",
         Reply("<ps><q><n>early</n><v>1</v></q>" + P("late", "2") + "</ps>"), 0, "no error",
         "[bvkloader]", "\n\n[Meeting]\nlate=2\nWebServiceIP=\n",
         "<ps><q><n>early</n><v>1</v></q><p><n>late</n><v>2</v></p></ps>"},
        {"two ps blocks span first to last",
         Reply("<ps>" + P("a", "1") + "</ps><ps>" + P("b", "2") + "</ps>"), 0, "no error",
         "[bvkloader]", "\n\n[Meeting]\na=1\nWebServiceIP=\n",
         "<ps><p><n>a</n><v>1</v></p></ps><ps><p><n>b</n><v>2</v></p></ps>"},
        {"not xml still cuts the ps block", "junk <ps>raw</ps> <", 4001, "Invaild Response XML",
         "", "", "<ps>raw</ps>"},
        {"an opening tag alone", "<r><return>0</return>&lt;<ps></r>", 4001,
         "Invaild Response XML", "", "", ""},
        {"a closing tag alone", "<r><return>0</return></ps></r>", 4001, "Invaild Response XML",
         "", "", ""},
        {"the last close before the first open", "</ps>x<ps>tail", 4001, "Invaild Response XML",
         "", "", "<ps>tail"},
        {"return -10", "<r><return>-10</return><ErrorMessage>full</ErrorMessage><ps/></r>", 4017,
         "full", "", "", ""},
        {"return -18", "<r><return>-18</return><ErrorMessage>late</ErrorMessage></r>", 4021,
         "late", "", "", ""},
        {"return 5", "<r><return>5</return><ps></ps></r>", 4005, "", "", "", "<ps></ps>"},
        {"no return", "<r/>", 4005, "", "", "", ""},
    };
    for (const auto& c : cases) {
        Error("untouched");
        CRtString url = "x", loader = "x", meeting = "x", ps = "x";
        JoinConferenceInfoHandle handle("User One");
        EXPECT_EQ(c.code, handle.Parse(c.reply, url, loader, meeting, ps)) << c.name;
        EXPECT_EQ(c.lastError, std::string(Web_GetLastError())) << c.name;
        EXPECT_EQ(c.loader, std::string(loader)) << c.name;
        EXPECT_EQ(c.meeting, std::string(meeting)) << c.name;
        EXPECT_EQ(c.ps, std::string(ps)) << c.name;
        EXPECT_EQ(c.code == 0 && c.reply.find("confDownloadUrl") != std::string::npos
                      ? "http://dl/"
                      : "",
                  std::string(url))
            << c.name;
    }
}
