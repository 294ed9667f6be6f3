// The library as the client program meets it: this test links the shared library and sees
// nothing of it but the client-facing header, its exported functions and an exported document
// command. Its own thread stands for the client's GUI thread.
#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "conference/Ds/CDSCmdBase.h"
#include "h/SDKInterfaces/interfaces.h"
#include "support/NullConfClientSink.h"
#include "support/TestHome.h"

namespace {

const std::chrono::seconds kPatience(10);

std::string& LibraryHome() {
    static std::string s_home;
    return s_home;
}

// Records the join results the library reports, and on which thread.
class JoinSink : public NullConfClientSink {
public:
    void OnJoinConference(int aResult) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.push_back(aResult);
        m_thread = pthread_self();
        m_changed.notify_all();
    }
    bool WaitForResults(size_t aCount) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return m_results.size() >= aCount; });
    }
    std::vector<int> Results() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_results;
    }
    pthread_t Thread() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_thread;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_results;
    pthread_t m_thread{};
};

// Every whole log line of this process so far that contains the text. The logger rewrites its
// end marker in place with each new line, so a read that overlaps a write can join the old
// marker's bytes to the new line's: only lines that start as the logger starts them count.
std::vector<std::string> LogLinesWith(const std::string& aText) {
    std::vector<std::string> lines;
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(LibraryHome(), ignored)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);)
            if (line.rfind("$2", 0) == 0 && line.find(aText) != std::string::npos)
                lines.push_back(line);
    }
    return lines;
}

// A log line reads "$date time thread level: text"; the thread is the writer's identity.
std::string WriterOf(const std::string& aLine) {
    std::istringstream in(aLine);
    std::string date, time, thread;
    in >> date >> time >> thread;
    return thread;
}

std::string Id(pthread_t aThread) { return std::to_string(static_cast<unsigned long>(aThread)); }

bool WaitForLogLine(const std::string& aText, std::vector<std::string>& aLines) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while ((aLines = LogLinesWith(aText)).empty()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdkBoundary, CallsFromTheClientThreadRunOnTheLibrarysMainThreadAndReportThere) {
    ASSERT_EQ(0, initSDK());
    ConfComponents components;
    JoinSink sink;
    components.setConfClient(&sink);
    IConfClient* client = components.getConfClient();
    ASSERT_NE(nullptr, client);

    // A join text that does not parse: queued at once, reported later on the main thread.
    const char kJoin[] = "this is not a join text";
    char* join = new char[sizeof(kJoin)];
    std::memcpy(join, kJoin, sizeof(kJoin));
    EXPECT_EQ(0, client->JoinConference(join, static_cast<int>(sizeof(kJoin) - 1)));
    delete[] join;  // the caller's buffer is gone at once
    ASSERT_TRUE(sink.WaitForResults(1));
    EXPECT_EQ(std::vector<int>{-5}, sink.Results());
    const pthread_t main = sink.Thread();
    EXPECT_FALSE(pthread_equal(main, pthread_self()));

    // Chat without a session: accepted here, and the component says so from the main thread.
    const char name[] = {'B', 0, 'o', 0};
    const char text[] = {'h', 0, 'i', 0};
    IChat* chat = components.getChat();
    ASSERT_NE(nullptr, chat);
    EXPECT_EQ(0, chat->SendData(0, name, 4, text, 4, true));
    std::vector<std::string> lines;
    ASSERT_TRUE(WaitForLogLine("CChat::SendData, session is NULL", lines));
    EXPECT_EQ(Id(main), WriterOf(lines.back())) << lines.back();

    // Without a sink the library reports nothing more. A document command is sent, so once it
    // returns the main thread has run everything queued before it.
    components.setConfClient(nullptr);
    EXPECT_EQ(0, client->JoinConference(kJoin, static_cast<int>(sizeof(kJoin) - 1)));
    CDSCmdBase command;  // a bare command, which the document component refuses and logs
    EXPECT_EQ(0, components.getDs()->SendCommend(&command));
    EXPECT_EQ(1u, sink.Results().size());

    releaseSDK();
    EXPECT_EQ(nullptr, components.getConfClient());
    EXPECT_EQ(nullptr, getConfManager());
}

}  // namespace

int main(int argc, char** argv) {
    // The library keeps its logs under this folder; a test never touches the user's own.
    TestHome home;
    if (home.Path().empty()) return 1;
    LibraryHome() = home.Path();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
