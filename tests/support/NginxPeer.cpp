/*
 * Runs nginx as a child process that serves files to client tests from a temporary directory. The
 * constructor makes that directory and the first file; Start then writes a configuration for a
 * free port, forks, executes nginx and polls until it listens, and Stop ends and reaps it. An
 * empty m_dir means the directory could not be made, so AddFile does nothing and Start fails. A
 * positive m_pid means a child that has not been reaped yet.
 */
#include "support/NginxPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ftw.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/Loopback.h"
const char NginxPeer::kRedirectPath[] = "/r";
const char NginxPeer::kHelloPath[] = "/hello.txt";
const char NginxPeer::kHelloBody[] = "hello from the test web server\n";

namespace {
const std::chrono::milliseconds kStartLimit(5000);
const std::chrono::milliseconds kStopLimit(5000);
const int kStartAttempts = 3;

std::string FindNginx() {
    for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
        if (access(path, X_OK) == 0) return path;
    return std::string();
}

void WriteFile(const std::string& aPath, const std::string& aContents) {
    std::ofstream(aPath, std::ios::binary) << aContents;
    // The umask may have taken read bits away when the file was created; chmod is not subject to
    // it.
    chmod(aPath.c_str(), 0644);
}

std::string ReadFile(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

NginxPeer::NginxPeer() : m_pid(-1), m_port(0) {
    char path[] = "/tmp/nginx-peer-XXXXXX";
    if (!mkdtemp(path)) return;
    m_dir = path;
    // mkdtemp creates the directory with mode 0700, which would shut out workers running as
    // another user.
    chmod(m_dir.c_str(), 0755);
    mkdir((m_dir + "/www").c_str(), 0755);
    chmod((m_dir + "/www").c_str(), 0755);
    AddFile(kHelloPath + 1, kHelloBody);
}

NginxPeer::~NginxPeer() {
    Stop();
    if (m_dir.empty()) return;
    // FTW_DEPTH visits the contents before their directory, so remove finds each directory empty;
    // FTW_PHYS keeps the walk from following symbolic links.
    nftw(
        m_dir.c_str(),
        [](const char* aPath, const struct stat*, int, struct FTW*) { return remove(aPath); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

void NginxPeer::AddFile(const std::string& aName, const std::string& aContents) {
    if (!m_dir.empty()) WriteFile(m_dir + "/www/" + aName, aContents);
}

std::string NginxPeer::Url(const std::string& aPath) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + aPath;
}

bool NginxPeer::Start(std::string& aWhy) {
    if (m_dir.empty()) {
        aWhy = "no temporary directory";
        return false;
    }
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        // Another process may take the free port first; a new one is drawn then.
        if (StartOnce(aWhy)) return true;
    }
    return false;
}

bool NginxPeer::StartOnce(std::string& aWhy) {
    std::string nginx = FindNginx();
    if (nginx.empty()) {
        aWhy = "no nginx binary (install it with scripts/setup.sh)";
        return false;
    }
    m_port = FreeLoopbackPort();
    std::string conf = m_dir + "/nginx.conf";
    std::string errors = m_dir + "/nginx.err";
    // With "daemon off" nginx stays the forked child itself, so m_pid remains the master's process
    // id to wait for and signal.
    WriteFile(conf,
              "daemon off;\n"
              "worker_processes 1;\n"
              "pid " +
                  m_dir +
                  "/nginx.pid;\n"
                  "error_log " +
                  errors +
                  ";\n"
                  "events { worker_connections 64; }\n"
                  "http {\n"
                  "  access_log off;\n"
                  "  keepalive_requests 1000000;\n"
                  "  keepalive_timeout 60s;\n"
                  "  server {\n"
                  "    listen 127.0.0.1:" +
                  std::to_string(m_port) +
                  ";\n"
                  "    root " +
                  m_dir +
                  "/www;\n"
                  "    location = " +
                  kRedirectPath + " { return 302 " + kHelloPath +
                  "; }\n"
                  "  }\n"
                  "}\n");

    pid_t pid = fork();
    if (pid < 0) {
        aWhy = "fork failed";
        return false;
    }
    if (pid == 0) {
        // A group of its own, so that its workers go with it whatever happens to the master.
        setpgid(0, 0);
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(nginx.c_str(), nginx.c_str(), "-p", m_dir.c_str(), "-c", conf.c_str(), "-e",
              errors.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and stream buffers copied
        // from the parent, and WaitForPort sees the child end.
        _exit(127);
    }
    // Set on both sides of the fork, so the group exists whichever process runs first.
    setpgid(pid, pid);
    m_pid = pid;
    if (WaitForPort()) return true;
    // Returns at once if WaitForPort has already reaped the child; after a time-out it ends the
    // one still running.
    Stop();
    aWhy = "nginx did not come up on port " + std::to_string(m_port) + ": " + ReadFile(errors);
    return false;
}

bool NginxPeer::WaitForPort() {
    auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // Once reaped, the id may be reused by another process, so Stop must not signal it.
            m_pid = -1;
            return false;
        }
        if (ProcessListensOn(m_pid, m_port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void NginxPeer::Stop() {
    // Also keeps -1 away from kill, where it would address every process this one may signal.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + kStopLimit;
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The master and the workers it failed to stop.
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
}
