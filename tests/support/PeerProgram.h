#ifndef PEER_PROGRAM_H
#define PEER_PROGRAM_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/PeerHome.h"

extern char** environ;

// A program of the build tree started as a process of its own (a test peer or a participant),
// its standard output on a pipe read line by line with a deadline, its standard input on a pipe
// that Send writes to. It is killed when this goes, unless it has ended already. It gets a
// library home made here (PeerHome), removed here once it has ended, however it ended.
class PeerProgram {
public:
    // aRelativePath is taken from the folder of the running executable.
    PeerProgram(const std::string& aRelativePath, const std::vector<std::string>& aArgs) {
        char self[4096] = {};
        const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
        std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
        path = path.substr(0, path.rfind('/') + 1) + aRelativePath;
        std::vector<char*> argv = {const_cast<char*>(path.c_str())};
        for (const std::string& arg : aArgs) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const std::string name = aRelativePath.substr(aRelativePath.rfind('/') + 1);
        m_home = PeerHome::MakeForTest("/tmp/confkit-" + name + "-XXXXXX");
        std::vector<std::string> settings;
        const std::string handOver = std::string(PeerHome::kVariable) + "=";
        for (char** entry = environ; *entry; ++entry)
            if (handOver.compare(0, handOver.size(), *entry, handOver.size()) != 0)
                settings.push_back(*entry);
        if (!m_home.empty()) settings.push_back(handOver + m_home);
        std::vector<char*> envp;
        for (std::string& setting : settings) envp.push_back(&setting[0]);
        envp.push_back(nullptr);
        // Closed on exec, so that programs started later hold no copy of this one's pipes; the
        // copies made for its standard input and output stay open.
        int out[2], in[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        if (pipe2(in, O_CLOEXEC) != 0) {
            close(out[0]);
            close(out[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        m_output = out[0];
        m_input = in[1];
    }
    ~PeerProgram() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0) close(m_output);
        if (m_input >= 0) close(m_input);
        std::error_code ignored;
        if (!m_home.empty() && !getenv("CONFKIT_KEEP_TEST_HOME"))
            std::filesystem::remove_all(m_home, ignored);
    }
    PeerProgram(const PeerProgram&) = delete;
    PeerProgram& operator=(const PeerProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // The program's library home; empty when none could be made.
    const std::string& Home() const { return m_home; }

    // Writes the line and its end to the program's input; false when it cannot take it.
    bool Send(const std::string& aLine) {
        const std::string line = aLine + "\n";
        signal(SIGPIPE, SIG_IGN);  // a program that has ended must not end this one
        return m_input >= 0 && write(m_input, line.data(), line.size()) == ssize_t(line.size());
    }

    // Closing its input tells a program that reads commands to end.
    void CloseInput() {
        if (m_input >= 0) close(m_input);
        m_input = -1;
    }

    // Appends what it has printed to aInto, waiting at most aMillis for something; false when
    // nothing came in time or it closed its output.
    bool ReadSome(int aMillis, std::string& aInto) {
        pollfd fd = {m_output, POLLIN, 0};
        if (m_output < 0 || poll(&fd, 1, aMillis) <= 0) return false;
        char chunk[4096];
        const ssize_t n = read(m_output, chunk, sizeof(chunk));
        if (n <= 0) return false;
        aInto.append(chunk, static_cast<size_t>(n));
        return true;
    }

    // The next whole line it prints, without its end; empty when the limit passed or the
    // program closed its output first.
    std::string Line(std::chrono::milliseconds aLimit) {
        const auto deadline = std::chrono::steady_clock::now() + aLimit;
        while (m_buffer.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()), m_buffer))
                return std::string();
        }
        const size_t end = m_buffer.find('\n');
        std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return line;
    }
    // The next line that starts with aPrefix; lines before it are skipped.
    std::string LineStartingWith(const std::string& aPrefix, std::chrono::milliseconds aLimit) {
        const auto deadline = std::chrono::steady_clock::now() + aLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::string line = Line(std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()));
            if (line.compare(0, aPrefix.size(), aPrefix) == 0) return line;
        }
        return std::string();
    }
    // Its exit status (as waitpid gives it) once it has ended, -1 when the limit passed first.
    int Wait(std::chrono::milliseconds aLimit) {
        const auto deadline = std::chrono::steady_clock::now() + aLimit;
        while (m_pid > 0) {
            int status = 0;
            pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                return status;
            }
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    int m_input = -1;
    std::string m_buffer;
    std::string m_home;
};

#endif
