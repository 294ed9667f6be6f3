#ifndef PARTICIPANT_PROCESS_H
#define PARTICIPANT_PROCESS_H

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/PeerProgram.h"

// A participant program of the build tree as a process of its own that takes commands, one a
// line, on its standard input and reports what it sees, one a line, on its standard output.
// Lines are awaited by their start, in any order, each with a deadline. Closing its input asks
// it to leave; one that does not end in time is killed.
class ParticipantProcess {
public:
    using Millis = std::chrono::milliseconds;

    // aRelativePath is taken from the folder of the running executable.
    ParticipantProcess(const std::string& aRelativePath, const std::vector<std::string>& aArgs)
        : m_program(aRelativePath, aArgs) {}
    // The program's own destructor kills one that has not left in time, and removes its home
    // either way; a leave that hangs is said on the standard error.
    ~ParticipantProcess() {
        m_program.CloseInput();
        const pid_t pid = m_program.Pid();
        if (m_program.Started() && m_program.Wait(Millis(10000)) == -1)
            std::fprintf(stderr, "participant %d did not leave within 10 s: killed (home %s)\n",
                         int(pid), m_program.Home().c_str());
    }
    ParticipantProcess(const ParticipantProcess&) = delete;
    ParticipantProcess& operator=(const ParticipantProcess&) = delete;

    bool Started() const { return m_program.Started(); }
    pid_t Pid() const { return m_program.Pid(); }
    const std::string& Home() const { return m_program.Home(); }

    // False when the process no longer reads its input.
    bool Tell(const std::string& aLine) { return m_program.Send(aLine); }
    void CloseInput() { m_program.CloseInput(); }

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
    int Wait(Millis aLimit) { return m_program.Wait(aLimit); }

private:
    bool ReadSome(int aMillis) {
        if (!m_program.ReadSome(aMillis, m_partial)) return false;
        for (size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_partial.substr(0, end));
            // CONFKIT_E2E_ECHO=1 shows every participant's report while a test runs.
            if (getenv("CONFKIT_E2E_ECHO"))
                std::fprintf(
                    stderr, "[%d %lld] %s\n", int(m_program.Pid()),
                    static_cast<long long>(std::chrono::duration_cast<Millis>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count()),
                    m_lines.back().c_str());
            m_partial.erase(0, end + 1);
        }
        return true;
    }

    PeerProgram m_program;
    std::vector<std::string> m_lines;
    std::string m_partial;
};

#endif
