#ifndef PROXY_PEERS_H
#define PROXY_PEERS_H

#include <sys/types.h>

#include <memory>
#include <string>

// Whether no proxy of this process has had the port yet; the first call for a port takes it.
// The proxy manager keeps what it learnt of a proxy, its kind included, by host and port for
// the life of the process: a later proxy on a port drawn anew must not get an earlier one's.
bool FirstProxyOnPort(unsigned short aPort);

// Real proxy servers for the proxy tests, each run in the foreground on 127.0.0.1, on a free
// port, from a temporary directory of its own, and stopped by its process id:
// - squid as an HTTP proxy (also for CONNECT) that demands Basic or Digest credentials, checked
//   against a password file written for the one user given;
// - danted for SOCKS 4 and SOCKS 5, and microsocks for SOCKS 5, without authentication.
//
//   std::string why;
//   std::unique_ptr<ProxyPeer> squid = ProxyPeer::Start(ProxyPeer::SQUID_BASIC, why, "u", "p");
//   PROXY_PEER_OR_SKIP(squid, why);
class ProxyPeer {
public:
    enum Kind { SQUID_BASIC, SQUID_DIGEST, DANTE, MICROSOCKS };

    // The realm squid names in its challenges.
    static const char* const kRealm;

    // A running peer that accepts connections, or null with the reason in aWhy.
    static std::unique_ptr<ProxyPeer> Start(Kind aKind, std::string& aWhy,
                                            const std::string& aUser = std::string(),
                                            const std::string& aPassword = std::string());
    // Whether the program a kind needs is installed.
    static bool Installed(Kind aKind);

    ~ProxyPeer();

    unsigned short Port() const { return m_wPort; }
    // The peer's own log files, for a failing test's message.
    std::string Logs() const;

private:
    ProxyPeer() = default;
    bool Launch(Kind aKind, const std::string& aUser, const std::string& aPassword,
                std::string& aWhy);
    // One start on a port drawn free; false, with the reason, when the program ended or did
    // not listen there.
    bool LaunchOnce(Kind aKind, const std::string& aUser, const std::string& aPassword,
                    std::string& aWhy);
    void Stop();

    std::string m_strDir;
    pid_t m_Pid = -1;
    unsigned short m_wPort = 0;

    ProxyPeer(const ProxyPeer&) = delete;
    ProxyPeer& operator=(const ProxyPeer&) = delete;
};

// A test that needs a peer skips, with the reason, when its program is missing, unless the
// environment variable CI is set, where every peer must be there; any other failure to start
// fails the test.
#define PROXY_PEER_OR_SKIP(aPeer, aKind, aWhy)                                         \
    do {                                                                               \
        if (!(aPeer)) {                                                                \
            if (!ProxyPeer::Installed(aKind) && !getenv("CI")) GTEST_SKIP() << (aWhy); \
            FAIL() << (aWhy);                                                          \
        }                                                                              \
    } while (0)

#endif
