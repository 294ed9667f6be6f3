/*
 * Runs a real proxy program as a child process on a loopback port, with its configuration and logs
 * in a temporary directory of its own. Start() checks that the programs exist, Launch() makes the
 * directory and tries a few times, and LaunchOnce() draws a port, writes the files, forks and
 * waits until the child listens. A positive m_Pid means a child that still has to be reaped;
 * Stop() and the failure paths reset it. The destructor stops the child first and then removes the
 * directory.
 */
#include "support/ProxyPeers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "support/Loopback.h"
#include "support/Md5Hex.h"
const char* const ProxyPeer::kRealm = "test";

namespace {

// Applies to each attempt, so three attempts can take about 60 seconds. The message in
// LaunchOnce() spells out the 20 s and has to change with it.
const std::chrono::seconds kStartLimit(20);
const int kStartAttempts = 3;
const std::chrono::seconds kStopLimit(5);

const char* ProgramOf(ProxyPeer::Kind aKind) {
    switch (aKind) {
        case ProxyPeer::SQUID_BASIC:
        case ProxyPeer::SQUID_DIGEST:
            return "/usr/sbin/squid";
        case ProxyPeer::DANTE:
            return "/usr/sbin/danted";
        case ProxyPeer::MICROSOCKS:
            return "/usr/bin/microsocks";
    }
    // For a kind not listed, the empty path fails the access() check, so Installed() returns
    // false.
    return "";
}

// squid's credential checker for the kind.
const char* HelperOf(ProxyPeer::Kind aKind) {
    // Every kind but SQUID_BASIC gets the digest helper, so ask only after IsSquid().
    return aKind == ProxyPeer::SQUID_BASIC ? "/usr/lib/squid/basic_ncsa_auth"
                                           : "/usr/lib/squid/digest_file_auth";
}

bool IsSquid(ProxyPeer::Kind aKind) {
    return aKind == ProxyPeer::SQUID_BASIC || aKind == ProxyPeer::SQUID_DIGEST;
}

// The peer's programs run as other users when the tests run as root: they must read it all.
bool WriteFile(const std::string& aPath, const std::string& aText) {
    std::ofstream out(aPath);
    out << aText;
    // Closing before the test lets a failed flush show in the stream's state. The chmod is needed
    // because the umask may have withheld read permission.
    out.close();
    return out && chmod(aPath.c_str(), 0644) == 0;
}

// A file that is absent reads as empty text, which Logs() relies on.
std::string ReadFile(const std::string& aPath) {
    std::ifstream in(aPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a program writes to its standard output; it is run without a shell.
std::string OutputOf(std::vector<std::string> aArgs) {
    // The first argument must be a full path, as execv() does not search PATH. The exit status is
    // not reported: a program that cannot be run shows as empty text.
    int fds[2];
    if (pipe(fds) != 0) return std::string();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (std::string& arg : aArgs) argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // _exit() keeps the child from running the test's exit handlers and flushing its copied
        // output buffers.
        _exit(127);
    }
    // The parent must drop its own write end, or read() would never see the end of the output.
    close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof(buffer))) > 0) text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    // After a failed fork pid is -1, and waitpid(-1) would reap some other child of the test.
    if (pid > 0) waitpid(pid, &status, 0);
    return text;
}

// Basic: the MD5-crypt line that htpasswd writes; Digest: user:realm:HA1.
std::string PasswordLine(ProxyPeer::Kind aKind, const std::string& aUser,
                         const std::string& aPassword) {
    // For user "u" and password "p" the line is "u:test:" and the MD5 of "u:test:p". The hash
    // covers the realm, so it must be the same one that SquidConfig() announces.
    if (aKind == ProxyPeer::SQUID_DIGEST)
        return aUser + ":" + ProxyPeer::kRealm + ":" +
               Md5Hex(aUser + ":" + ProxyPeer::kRealm + ":" + aPassword) + "\n";
    // -n prints the line instead of changing a file, and -b takes the password from the arguments
    // instead of prompting.
    return OutputOf({"/usr/bin/htpasswd", "-nbm", aUser, aPassword});
}

std::string SquidConfig(ProxyPeer::Kind aKind, const std::string& aDir, unsigned short aPort) {
    std::ostringstream conf;
    // shutdown_lifetime 0 lets squid end on SIGTERM without waiting for open connections, well
    // inside the stop limit.
    conf << "http_port 127.0.0.1:" << aPort << "\n"
         << "pid_filename " << aDir << "/logs/squid.pid\n"
         << "cache_log stdio:" << aDir << "/logs/cache.log\n"
         << "access_log stdio:" << aDir << "/logs/access.log\n"
         << "cache deny all\n"
         << "shutdown_lifetime 0 seconds\n";
    if (aKind == ProxyPeer::SQUID_BASIC)
        conf << "auth_param basic program " << HelperOf(aKind) << " " << aDir << "/passwd\n"
             << "auth_param basic realm " << ProxyPeer::kRealm << "\n";
    else
        conf << "auth_param digest program " << HelperOf(aKind) << " -c " << aDir << "/passwd\n"
             << "auth_param digest realm " << ProxyPeer::kRealm << "\n";
    // squid applies the first http_access rule that matches, so the allow has to stand before the
    // deny.
    conf << "acl authed proxy_auth REQUIRED\n"
         << "http_access allow authed\n"
         << "http_access deny all\n";
    return conf.str();
}

std::string DanteConfig(const std::string& aDir, unsigned short aPort) {
    std::ostringstream conf;
    // No authentication is asked for, and the last rule passes TCP to loopback destinations only.
    conf << "logoutput: " << aDir << "/logs/danted.log\n"
         << "internal: 127.0.0.1 port = " << aPort << "\n"
         << "external: 127.0.0.1\n"
         << "clientmethod: none\n"
         << "socksmethod: none\n"
         << "user.privileged: root\n"
         << "user.unprivileged: nobody\n"
         << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
         << "socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 protocol: tcp }\n";
    return conf.str();
}

}  // namespace

// True the first time this process sees a port, false ever after: 4000 gives true, then false.
// Ports are never given back, so two peers do not share one even if the first has ended. The lock
// makes it usable from several threads.
bool FirstProxyOnPort(unsigned short aPort) {
    static std::mutex mutex;
    static std::set<unsigned short> taken;
    std::lock_guard<std::mutex> lock(mutex);
    return taken.insert(aPort).second;
}

bool ProxyPeer::Installed(Kind aKind) {
    if (access(ProgramOf(aKind), X_OK) != 0) return false;
    if (!IsSquid(aKind)) return true;
    // Only the basic kind needs htpasswd; the digest line is computed in PasswordLine().
    return access(HelperOf(aKind), X_OK) == 0 &&
           (aKind != SQUID_BASIC || access("/usr/bin/htpasswd", X_OK) == 0);
}

std::unique_ptr<ProxyPeer> ProxyPeer::Start(Kind aKind, std::string& aWhy, const std::string& aUser,
                                            const std::string& aPassword) {
    if (!Installed(aKind)) {
        aWhy = std::string(ProgramOf(aKind)) +
               " (or a helper it needs) is not installed; scripts/setup.sh installs it";
        return nullptr;
    }
    std::unique_ptr<ProxyPeer> peer(new ProxyPeer);
    // On failure the peer is destroyed here and its directory normally goes too, which is why aWhy
    // carries the text of the logs and not just their path.
    if (!peer->Launch(aKind, aUser, aPassword, aWhy)) return nullptr;
    return peer;
}

bool ProxyPeer::Launch(Kind aKind, const std::string& aUser, const std::string& aPassword,
                       std::string& aWhy) {
    // mkdtemp() writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/confkit-proxy-XXXXXX";
    if (!mkdtemp(pattern)) {
        aWhy = "no temporary directory";
        return false;
    }
    // Stored at once, so the destructor removes the directory even when a later step fails.
    m_strDir = pattern;
    std::string logs = m_strDir + "/logs";
    mkdir(logs.c_str(), 0777);
    // mkdtemp() gives access to the owner alone, and the umask cuts the mode passed to mkdir(); a
    // proxy running as another user needs to enter the one and write in the other.
    chmod(m_strDir.c_str(), 0755);
    chmod(logs.c_str(), 0777);
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        // Another process may take the free port first; a new one is drawn then.
        if (LaunchOnce(aKind, aUser, aPassword, aWhy)) return true;
    }
    // aWhy now holds the reason of the last attempt.
    return false;
}

bool ProxyPeer::LaunchOnce(Kind aKind, const std::string& aUser, const std::string& aPassword,
                           std::string& aWhy) {
    std::string logs = m_strDir + "/logs";
    do {
        // Redraws while the port was already given to a peer of this process.
        m_wPort = FreeLoopbackPort();
    } while (m_wPort != 0 && !FirstProxyOnPort(m_wPort));

    std::vector<std::string> args;
    if (IsSquid(aKind)) {
        if (!WriteFile(m_strDir + "/passwd", PasswordLine(aKind, aUser, aPassword)) ||
            !WriteFile(m_strDir + "/squid.conf", SquidConfig(aKind, m_strDir, m_wPort))) {
            aWhy = "cannot write squid's files in " + m_strDir;
            return false;
        }
        // -N keeps squid in the foreground, so the forked pid is the squid that Stop() signals and
        // waits for.
        args = {ProgramOf(aKind), "-f", m_strDir + "/squid.conf", "-N"};
    } else if (aKind == DANTE) {
        if (!WriteFile(m_strDir + "/danted.conf", DanteConfig(m_strDir, m_wPort))) {
            aWhy = "cannot write danted's configuration in " + m_strDir;
            return false;
        }
        args = {ProgramOf(aKind), "-f", m_strDir + "/danted.conf", "-p",
                m_strDir + "/logs/danted.pid"};
    } else {
        // This program takes no configuration file here; the user and password are used by the
        // squid kinds only.
        args = {ProgramOf(aKind), "-i", "127.0.0.1", "-p", std::to_string(m_wPort)};
    }

    std::string output = logs + "/output.log";
    m_Pid = fork();
    if (m_Pid == 0) {
        // Truncated at each attempt, so the output shown belongs to the latest one. If it cannot
        // be opened, the program writes to the test's own output.
        int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
        }
        if (chdir(m_strDir.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (m_Pid < 0) {
        aWhy = "fork failed";
        return false;
    }

    auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Checked before the port, so a child that ended, say because the port was taken, is
        // noticed at once and not after 20 seconds.
        if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
            // The child is reaped and its number may be reused, so Stop() must not signal it.
            m_Pid = -1;
            aWhy = std::string(ProgramOf(aKind)) + " ended at start:\n" + Logs();
            return false;
        }
        // Asks about this child by pid, so another process listening on the port does not count as
        // a start.
        if (ProcessListensOn(m_Pid, m_wPort)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    aWhy = std::string(ProgramOf(aKind)) + " did not listen within 20 s:\n" + Logs();
    // The next attempt overwrites m_Pid, so this child has to be ended first.
    Stop();
    return false;
}

ProxyPeer::~ProxyPeer() {
    // The program writes into the directory, so it must have ended before the removal.
    Stop();
    // Setting the variable to any value, even an empty one, keeps the directory.
    if (!m_strDir.empty() && !getenv("CONFKIT_KEEP_TEST_HOME")) {
        std::error_code ignored;
        std::filesystem::remove_all(m_strDir, ignored);
    }
}

void ProxyPeer::Stop() {
    // Makes repeated calls harmless. It also matters for kill(): 0 would signal the test's own
    // process group and -1 every process it may signal.
    if (m_Pid <= 0) return;
    kill(m_Pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + kStopLimit;
    int status = 0;
    // Zero means the child still runs; its pid, or -1 on an error, ends the loop.
    while (waitpid(m_Pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_Pid, SIGKILL);
            // SIGKILL cannot be caught or ignored, so this wait may block.
            waitpid(m_Pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_Pid = -1;
}

std::string ProxyPeer::Logs() const {
    std::string text;
    for (const char* name : {"output.log", "cache.log", "access.log", "danted.log"}) {
        std::string content = ReadFile(m_strDir + "/logs/" + name);
        // Empty or absent logs are skipped, so one list of names serves every kind.
        if (!content.empty()) text += std::string("--- ") + name + "\n" + content;
    }
    return text;
}
