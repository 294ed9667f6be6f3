#ifndef PROCESS_IDENTITY_H
#define PROCESS_IDENTITY_H

#include <dirent.h>
#include <sys/types.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// A process told apart by more than its number: once a process has ended, its number goes to
// the next process or thread the machine starts, which on a busy machine can be within
// seconds. The process is its number and the moment it started, as the kernel counts it.
struct ProcessIdentity {
    pid_t pid = 0;
    unsigned long long startTicks = 0;  // 0: there was no such process

    // The process that has the number now.
    static ProcessIdentity Of(pid_t aPid) {
        ProcessIdentity identity;
        const std::vector<std::string> fields = StatFields(aPid);
        if (fields.size() > kStartField) {
            identity.pid = aPid;
            identity.startTicks = std::stoull(fields[kStartField]);
        }
        return identity;
    }

    // Every process started, directly or not, by aAncestor, as they are now.
    static std::vector<ProcessIdentity> Descendants(pid_t aAncestor) {
        std::multimap<pid_t, ProcessIdentity> children;  // by parent
        for (pid_t candidate : AllPids()) {
            const std::vector<std::string> fields = StatFields(candidate);
            if (fields.size() > kStartField)
                children.emplace(pid_t(std::stol(fields[kParentField])),
                                 ProcessIdentity{candidate, std::stoull(fields[kStartField])});
        }
        std::vector<ProcessIdentity> found;
        std::vector<pid_t> next = {aAncestor};
        while (!next.empty()) {
            const auto range = children.equal_range(next.back());
            next.pop_back();
            for (auto child = range.first; child != range.second; ++child) {
                found.push_back(child->second);
                next.push_back(child->second.pid);
            }
        }
        return found;
    }

    // Whether this very process still runs (a zombie has ended).
    bool Running() const {
        const std::vector<std::string> fields = StatFields(pid);
        return startTicks != 0 && fields.size() > kStartField && fields[kStateField] != "Z" &&
               std::stoull(fields[kStartField]) == startTicks;
    }

    // "PID COMMAND LINE (state S, in WAIT)": what it is and what it was doing.
    std::string Describe() const {
        const std::vector<std::string> fields = StatFields(pid);
        std::string text = std::to_string(pid) + " " + Read("cmdline");
        for (char& c : text)
            if (c == '\0') c = ' ';
        if (fields.size() > kStateField)
            text += " (state " + fields[kStateField] + ", in " + Read("wchan") + ")";
        return text;
    }

private:
    // Fields of /proc/PID/stat after the command's name, counted from its state.
    static constexpr size_t kStateField = 0;
    static constexpr size_t kParentField = 1;
    static constexpr size_t kStartField = 19;

    static std::vector<std::string> StatFields(pid_t aPid) {
        std::ifstream file("/proc/" + std::to_string(aPid) + "/stat");
        std::string stat;
        std::getline(file, stat);
        // The name is in parentheses and may hold any character, a ")" too.
        const size_t name = stat.rfind(')');
        std::vector<std::string> fields;
        if (name == std::string::npos) return fields;
        std::istringstream rest(stat.substr(name + 1));
        for (std::string field; rest >> field;) fields.push_back(field);
        return fields;
    }

    static std::vector<pid_t> AllPids() {
        std::vector<pid_t> pids;
        if (DIR* proc = opendir("/proc")) {
            while (const dirent* entry = readdir(proc))
                if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9')
                    pids.push_back(pid_t(std::atol(entry->d_name)));
            closedir(proc);
        }
        return pids;
    }

    std::string Read(const char* aFile) const {
        std::ifstream file("/proc/" + std::to_string(pid) + "/" + aFile);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

#endif
