#ifndef TEST_CONF_SITE_H
#define TEST_CONF_SITE_H

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A conference site's web service on 127.0.0.1, written from the reply formats: the library's
// HTTP server channel and acceptor on the network thread, answering each GET by its
// path and funcName with the XML the site sends. It records every request line.
//
// Routes (the key of SetNext): "getSiteInfo" (box form), "siteInfo" (saas form, "?from=CK"),
// "cas/auth2" (decrypts the password with the shared key and checks user and password),
// "joinConf", "startConf", "getConfList", "getConfInfo", "getConf", "changePass",
// "getServiceList", "getServerList", "getCKUpdate" (version form, with a userId),
// "getCKUpdateInfo" (client form), "getCKTerminalUpdate"; any path beginning "loop" answers a
// 302 to itself.
//
// A test may queue one-shot answers per route, taken before the route's normal answer.
class TestConfSite {
public:
    struct Answer {
        int status = 200;
        std::string location;  // sent as "Location" with a 301/302
        std::string body;
        bool silent = false;  // no answer at all: the client must time out
    };
    static Answer Redirect(const std::string& aLocation);
    static Answer Body(const std::string& aBody);
    // A reply whose return element carries the code, with its error message.
    static Answer Return(int aCode);
    static Answer NoAnswer();

    // What the site knows.
    struct Config {
        std::string key = "8f2b6c0e4a9d1f3b7c5e2a8d0b4f6e1c";
        std::string siteName = "acme";
        unsigned siteId = 42;
        std::string casUrl;    // empty: the site itself
        std::string entryUrl;  // empty: the site itself
        std::string siteLogo;  // addresses, fetched by the client
        std::string ckLogo;
        std::string user = "ann";
        std::string password = "pa ss&word";
        unsigned userId = 7;
        std::string roles = "meeting.role.init.host;";
        // joinConf and startConf; "{site}" stands for the site's own address (Url()), known
        // only once it listens, and "{userName}" for the request's user name.
        std::string joinReply =
            "<result><return>0</return><confDownloadUrl>http://dl/conf.zip</confDownloadUrl>"
            "<bvkloader><RootURL>http://dl/</RootURL></bvkloader><message><ps><p><n>ConfId</n>"
            "<v>123456</v></p><p><n>$SessionLoad</n><v>1.5E-3</v></p></ps>"
            "<WebServiceIP>127.0.0.1</WebServiceIP></message></result>";
        int scheduleReturn = 0;
        // Not empty: a site deployed under this path ("conf/"); anything else is a 404.
        std::string basePath;
    };

    TestConfSite();
    explicit TestConfSite(const Config& aConfig);
    ~TestConfSite();

    bool Started() const { return m_started; }
    unsigned short Port() const { return m_port; }
    // "http://127.0.0.1:PORT" followed by aPath.
    std::string Url(const std::string& aPath = std::string()) const;

    void SetNext(const std::string& aRoute, const Answer& aAnswer);
    // Every request line so far, "GET /path?query".
    std::vector<std::string> Requests() const;
    bool WaitForRequests(size_t aCount) const;
    // The request object of line aIndex: the path without its leading "/".
    std::string Object(size_t aIndex) const;

    // Decoded query value of a request text; empty when missing.
    static std::string Param(const std::string& aPathAndQuery, const std::string& aKey);
    static std::string Decode(const std::string& aText);

    // The route of a request object, as SetNext names it.
    static std::string RouteOf(const std::string& aObject);
    // How many requests went to aRoute, and the object of the latest (empty when none).
    size_t RequestsTo(const std::string& aRoute) const;
    std::string LastObjectOf(const std::string& aRoute) const;

    // The site's normal answer to one request; public so that benchmarks can take its bodies.
    Answer Normal(const std::string& aRoute, const std::string& aObject) const;
    Answer Take(const std::string& aObject);
    void Note(const std::string& aLine);

    static std::string ConferenceListXml(size_t aOwn, size_t aPublic);

private:
    class Server;

    Config m_config;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::map<std::string, std::deque<Answer>> m_next;
    std::unique_ptr<Server> m_server;
    // Set once the listener is up, and read by the network thread when it answers: a client in
    // another process learns the port without anything this process's threads share.
    std::atomic<unsigned short> m_port{0};
    bool m_started = false;

    TestConfSite(const TestConfSite&) = delete;
    TestConfSite& operator=(const TestConfSite&) = delete;
};

#endif
