#ifndef NGINX_PEER_H
#define NGINX_PEER_H

#include <sys/types.h>

#include <cstdlib>
#include <string>

// nginx as the web server of client tests: started in the foreground from a temporary
// directory, on 127.0.0.1 at a free port, serving the files the test adds (hello.txt from the
// start) and answering kRedirectPath with a 302 to /hello.txt; connections are kept alive for
// any number of requests. Stopped by its process id. The directory and its files are
// world-readable, for the workers of an nginx started as root.
//
// Uses nothing of the test framework, so that benchmarks can start one too.
class NginxPeer {
public:
    static const char kRedirectPath[];
    static const char kHelloPath[];
    static const char kHelloBody[];

    NginxPeer();
    ~NginxPeer();

    // Before Start.
    void AddFile(const std::string& aName, const std::string& aContents);
    // False, with the reason, when nginx is not installed or did not come up in time.
    bool Start(std::string& aWhy);
    void Stop();

    unsigned short Port() const { return m_port; }
    std::string Url(const std::string& aPath) const;

private:
    bool StartOnce(std::string& aWhy);
    bool WaitForPort();

    std::string m_dir;
    pid_t m_pid;
    unsigned short m_port;

    NginxPeer(const NginxPeer&) = delete;
    NginxPeer& operator=(const NginxPeer&) = delete;
};

// In a test body or SetUp: starts the peer, or ends the test when nginx cannot run here, as a
// failure when the environment variable CI is set and as a skip otherwise.
#define NGINX_PEER_START_OR_SKIP(peer)                                    \
    do {                                                                  \
        std::string why_;                                                 \
        if (!(peer).Start(why_)) {                                        \
            if (getenv("CI")) FAIL() << "nginx is needed here: " << why_; \
            GTEST_SKIP() << "nginx is not available: " << why_;           \
        }                                                                 \
    } while (0)

#endif
