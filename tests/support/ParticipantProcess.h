#ifndef PARTICIPANT_PROCESS_H
#define PARTICIPANT_PROCESS_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A participant program of the build tree as a process of its own that takes commands, one a
// line, on its standard input and reports what it sees, one a line, on its standard output.
// Lines are awaited by their start, in any order, each with a deadline. Closing its input asks
// it to leave; one that does not end in time is killed.
class ParticipantProcess {
public:
    using Millis = std::chrono::milliseconds;

    // aRelativePath is taken from the folder of the running executable.
    ParticipantProcess(const std::string& aRelativePath, const std::vector<std::string>& aArgs) {
        char self[4096] = {};
        const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
        std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
        path = path.substr(0, path.rfind('/') + 1) + aRelativePath;
        std::vector<char*> argv = {const_cast<char*>(path.c_str())};
        for (const std::string& arg : aArgs) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        // Closed on exec: another participant started later must not hold this one's input
        // open, or closing it would never end this one.
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~ParticipantProcess() {
        CloseInput();
        if (Wait(Millis(10000)) == -1 && m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }
    ParticipantProcess(const ParticipantProcess&) = delete;
    ParticipantProcess& operator=(const ParticipantProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // False when the process no longer reads its input.
    bool Tell(const std::string& aLine) {
        const std::string text = aLine + "\n";
        return m_in >= 0 && write(m_in, text.data(), text.size()) == ssize_t(text.size());
    }
    void CloseInput() {
        if (m_in >= 0) close(m_in);
        m_in = -1;
    }

    // The first line not yet awaited that starts with `aPrefix`, taken out; empty when the
    // limit passed or the process closed its output first.
    std::string Await(const std::string& aPrefix, Millis aLimit = Millis(30000)) {
        const auto deadline = std::chrono::steady_clock::now() + aLimit;
        for (;;) {
            for (size_t i = 0; i < m_lines.size(); ++i) {
                if (m_lines[i].compare(0, aPrefix.size(), aPrefix) != 0) continue;
                std::string found = m_lines[i];
                m_lines.erase(m_lines.begin() + static_cast<long>(i));
                return found;
            }
            const auto left =
                std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return "";
        }
    }
    // Whether a line starting with `aPrefix` came, without waiting; the line stays.
    bool Saw(const std::string& aPrefix) {
        while (ReadSome(0)) {
        }
        for (const std::string& line : m_lines)
            if (line.compare(0, aPrefix.size(), aPrefix) == 0) return true;
        return false;
    }

    // Takes out every line that came so far and starts with `aPrefix`.
    void Drop(const std::string& aPrefix) {
        while (ReadSome(0)) {
        }
        std::vector<std::string> kept;
        for (std::string& line : m_lines)
            if (line.compare(0, aPrefix.size(), aPrefix) != 0) kept.push_back(std::move(line));
        m_lines.swap(kept);
    }

    // Its exit status (as waitpid gives it) once it has ended, -1 when the limit passed first.
    int Wait(Millis aLimit) {
        const auto deadline = std::chrono::steady_clock::now() + aLimit;
        while (m_pid > 0) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return status;
            }
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(Millis(5));
        }
        return -1;
    }

private:
    bool ReadSome(int aMillis) {
        pollfd fd{m_out, POLLIN, 0};
        if (m_out < 0 || poll(&fd, 1, aMillis) <= 0) return false;
        char buffer[4096];
        const ssize_t got = read(m_out, buffer, sizeof(buffer));
        if (got <= 0) return false;
        m_partial.append(buffer, static_cast<size_t>(got));
        for (size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_partial.substr(0, end));
            // CONFKIT_E2E_ECHO=1 shows every participant's report while a test runs.
            if (getenv("CONFKIT_E2E_ECHO"))
                std::fprintf(
                    stderr, "[%d %lld] %s\n", int(m_pid),
                    static_cast<long long>(std::chrono::duration_cast<Millis>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count()),
                    m_lines.back().c_str());
            m_partial.erase(0, end + 1);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    std::vector<std::string> m_lines;
    std::string m_partial;
};

#endif
