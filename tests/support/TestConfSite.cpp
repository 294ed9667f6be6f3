/*
 * Answers HTTP requests on a loopback port with made-up conference-site XML and keeps a record of
 * what was asked. A request reaches Server::OnReceive on the network thread, which notes the
 * request line and lets Take choose between a queued one-shot answer and the reply Normal builds
 * from the configuration. Tests queue answers and read the record from their own threads, so one
 * mutex guards both the queues and the record. The configuration is set only at construction and
 * is read without the lock. Setup and teardown of the listener run on the network thread through
 * OnNetwork.
 */
#include "support/TestConfSite.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <thread>

#include "support/AesReference.h"
#include "support/Loopback.h"
#include "support/NetworkTestUtil.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtChannelHttpServer.h"
#include "util/network/RtChannelHttpServerAcceptor.h"
#include "util/security/RtAesIv.h"

namespace {

// EVP_DecodeBlock turns every four characters into three bytes and counts padding as zero bytes,
// so the trailing '=' signs are counted and cut off again. For "QQ==" it returns 3, pad is 2, and
// the result is the single byte "A". Malformed input gives an empty string.
std::string Base64Decode(const std::string& aText) {
    std::string out(aText.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                            reinterpret_cast<const unsigned char*>(aText.data()),
                            static_cast<int>(aText.size()));
    if (n < 0) return std::string();
    size_t pad = 0;
    for (size_t i = aText.size(); i > 0 && aText[i - 1] == '='; --i) ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string Element(const std::string& aName, const std::string& aText) {
    return "<" + aName + ">" + aText + "</" + aName + ">";
}

// Past each replacement, so that a value holding the marker is not replaced again.
void ReplaceAll(std::string& aText, const std::string& aMarker, const std::string& aValue) {
    // The marker must not be empty: find would match an empty one at every position and the loop
    // would not end.
    for (size_t at = aText.find(aMarker); at != std::string::npos;
         at = aText.find(aMarker, at + aValue.size()))
        aText.replace(at, aMarker.size(), aValue);
}

}  // namespace

// The listening code: lives on the network thread with every channel, so that no transport
// reaches it through a thread that could end before the transport has closed.
class TestConfSite::Server : public IRtChannelServerSink, public IRtTransportSink {
public:
    explicit Server(TestConfSite& aSite) : m_site(aSite) {}

    // Gives back the reference that OnServerCreation took on each channel. It must run on the
    // network thread, and after the listener has stopped, so that no channel joins the list while
    // it is walked.
    void ReleaseAll() {
        for (IRtChannelHttpServer* channel : m_channels) {
            channel->Disconnect(0);
            channel->ReleaseReference();
        }
        m_channels.clear();
    }
    // The added reference keeps the pointer in m_channels valid until ReleaseAll, even when the
    // client has hung up long before. Opening the channel with this object as sink is what brings
    // its requests to OnReceive.
    void OnServerCreation(IRtChannelHttpServer* aServer) override {
        aServer->AddReference();
        m_channels.push_back(aServer);
        aServer->OpenWithSink(this);
    }
    void OnReceive(CRtMessageBlock&, IRtTransport* aTrpt, CRtTransportParameter*) override {
        // The cast holds because this object is given as a transport sink only to the HTTP server
        // channels opened in OnServerCreation.
        IRtChannelHttpServer* channel = static_cast<IRtChannelHttpServer*>(aTrpt);
        CRtString method, path;
        channel->GetRequestMethod(method);
        channel->GetRequestPath(path);
        // Noted before an answer is chosen, so a request that gets silence or a 404 still counts
        // for WaitForRequests and Requests.
        m_site.Note(method + " " + path);
        // Routes are matched without the leading slash: "/a?b=1" becomes "a?b=1", and a bare "/"
        // becomes an empty object.
        Answer answer = m_site.Take(path.size() > 1 ? path.substr(1) : std::string());
        if (answer.silent) return;
        channel->SetResponseStatus(answer.status, answer.status == 200 ? "OK" : "Found");
        if (!answer.location.empty()) channel->SetOrAddResponseHeader("Location", answer.location);
        if (answer.body.empty()) {
            // The channel writes no length for an empty body; say it, or the client waits for
            // the connection to close.
            int on = 1;
            channel->SetOption(RT_OPT_CHANNEL_HTTP_NO_CONTENT_LENGTH, &on);
            channel->SetOrAddResponseHeader("Content-Length", "0");
        }
        CRtMessageBlock block(static_cast<unsigned>(answer.body.size()), answer.body.data(),
                              CRtMessageBlock::EXTERNAL_DATA,
                              static_cast<unsigned>(answer.body.size()));
        channel->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 1);
        // The option belongs to the channel, not to one response. It is switched off again so that
        // a later response with a body on the same connection gets its length from the channel.
        int off = 0;
        channel->SetOption(RT_OPT_CHANNEL_HTTP_NO_CONTENT_LENGTH, &off);
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    void OnDisconnect(int, IRtTransport*) override {}

    // Created by the site's constructor on the network thread with one reference, which the site's
    // destructor gives back. Null until the first attempt to listen.
    CRtChannelHttpServerAcceptor* acceptor = nullptr;

private:
    TestConfSite& m_site;
    // Each entry holds one reference. Only the network thread touches the list, so it has no lock.
    std::vector<IRtChannelHttpServer*> m_channels;
};

TestConfSite::Answer TestConfSite::Redirect(const std::string& aLocation) {
    Answer answer;
    answer.status = 302;
    answer.location = aLocation;
    answer.body = "moved";  // an empty body would send no answer at all
    return answer;
}

TestConfSite::Answer TestConfSite::Body(const std::string& aBody) {
    Answer answer;
    answer.body = aBody;
    return answer;
}

// The refusal is in the XML alone; the HTTP status stays 200. Return(5) carries the return value 5
// and the message "refused 5".
TestConfSite::Answer TestConfSite::Return(int aCode) {
    return Body("<r>" + Element("return", std::to_string(aCode)) +
                Element("ErrorMessage", "refused " + std::to_string(aCode)) + "</r>");
}

TestConfSite::Answer TestConfSite::NoAnswer() {
    Answer answer;
    answer.silent = true;
    return answer;
}

TestConfSite::TestConfSite() : TestConfSite(Config()) {}

// Another process can take a port between FreeLoopbackPort finding it and StartListen binding it,
// so up to five ports are tried with the same acceptor. If all fail, m_port stays 0 and Started()
// stays false, which a test must check before using Url().
TestConfSite::TestConfSite(const Config& aConfig) : m_config(aConfig), m_server(new Server(*this)) {
    for (int attempt = 0; attempt < 5 && !m_started; ++attempt) {
        unsigned short port = FreeLoopbackPort();
        RtResult rv = -1;
        // The lambda writes to locals of this loop and rv is read right after, so this relies on
        // OnNetwork returning only once the lambda has run.
        nettest::OnNetwork([&] {
            if (!m_server->acceptor) {
                m_server->acceptor = new CRtChannelHttpServerAcceptor(0);
                m_server->acceptor->AddReference();
            }
            rv = m_server->acceptor->StartListen(m_server.get(), CRtInetAddr("127.0.0.1", port));
        });
        if (rv == RT_OK) {
            m_port = port;
            m_started = true;
        }
    }
}

// Listening stops before the channels are released, so that no new channel arrives in between.
// Both happen on the network thread, where the channels live, and before m_server is destroyed,
// because the channels hold it as their sink.
TestConfSite::~TestConfSite() {
    nettest::OnNetwork([this] {
        if (m_server->acceptor) {
            m_server->acceptor->StopListen(0);
            m_server->acceptor->ReleaseReference();
        }
        m_server->ReleaseAll();
    });
}

std::string TestConfSite::Url(const std::string& aPath) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + aPath;
}

void TestConfSite::SetNext(const std::string& aRoute, const Answer& aAnswer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_next[aRoute].push_back(aAnswer);
}

// Returns a copy made under the lock, so the caller can walk it while the network thread goes on
// adding lines.
std::vector<std::string> TestConfSite::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Waits for at least aCount requests, not exactly that many. The lock is held only while each
// check copies the list, so the network thread can add to it between checks.
bool TestConfSite::WaitForRequests(size_t aCount) const {
    return threadtest::WaitUntil([&] { return Requests().size() >= aCount; });
}

// The first slash in a line is the one that starts the path, so "GET /a?b=1" gives "a?b=1". An
// index past the end gives an empty string, not an error.
std::string TestConfSite::Object(size_t aIndex) const {
    std::vector<std::string> requests = Requests();
    if (aIndex >= requests.size()) return std::string();
    const std::string& line = requests[aIndex];
    size_t slash = line.find('/');
    return slash == std::string::npos ? std::string() : line.substr(slash + 1);
}

// Each step takes a fresh copy of the record. That is consistent because lines are only ever
// appended: an index once valid keeps naming the same request.
size_t TestConfSite::RequestsTo(const std::string& aRoute) const {
    size_t count = 0;
    for (size_t i = 0; i < Requests().size(); ++i)
        if (RouteOf(Object(i)) == aRoute) ++count;
    return count;
}

std::string TestConfSite::LastObjectOf(const std::string& aRoute) const {
    std::string last;
    for (size_t i = 0; i < Requests().size(); ++i)
        if (RouteOf(Object(i)) == aRoute) last = Object(i);
    return last;
}

void TestConfSite::Note(const std::string& aLine) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(aLine);
}

// Reverses query encoding: "pa+ss%26word" becomes "pa ss&word". A '%' with fewer than two
// characters after it is copied as it stands, so "5%" stays "5%".
std::string TestConfSite::Decode(const std::string& aText) {
    std::string out;
    for (size_t i = 0; i < aText.size(); ++i) {
        if (aText[i] == '+') {
            out += ' ';
        } else if (aText[i] == '%' && aText.size() - i >= 3) {
            out += static_cast<char>(std::stoi(aText.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += aText[i];
        }
    }
    return out;
}

// The query is split at '&' and '=' first and only the value is decoded afterwards, so an encoded
// separator cannot cut a value short: "x?a=1&b=p%26q" asked for "b" gives "p&q". Keys are compared
// undecoded, and the first of several equal keys wins.
std::string TestConfSite::Param(const std::string& aPathAndQuery, const std::string& aKey) {
    size_t query = aPathAndQuery.find('?');
    if (query == std::string::npos) return std::string();
    size_t at = query + 1;
    // When the query ends in '?' or '&', at equals the size; substr accepts that position and
    // yields an empty pair, which is skipped. The next step goes past the size and ends the loop.
    while (at <= aPathAndQuery.size()) {
        size_t end = aPathAndQuery.find('&', at);
        if (end == std::string::npos) end = aPathAndQuery.size();
        std::string pair = aPathAndQuery.substr(at, end - at);
        size_t equals = pair.find('=');
        if (equals != std::string::npos && pair.substr(0, equals) == aKey)
            return Decode(pair.substr(equals + 1));
        at = end + 1;
    }
    return std::string();
}

// The order of the tests matters. The login route is known by its path, anywhere in the object, so
// it is also found under a base path. A getCKUpdate request is two routes: with userId=7 it is
// "getCKUpdate", with a missing or empty userId it is "getCKUpdateInfo". The "from" parameter
// counts only when there is no funcName.
std::string TestConfSite::RouteOf(const std::string& aObject) {
    if (aObject.compare(0, 4, "loop") == 0) return "loop";
    if (aObject.find("cas/auth2?") != std::string::npos) return "cas/auth2";
    std::string func = Param(aObject, "funcName");
    if (func == "getCKUpdate" && Param(aObject, "userId").empty()) return "getCKUpdateInfo";
    if (!func.empty()) return func;
    if (Param(aObject, "from") == "CK") return "siteInfo";
    return "unknown";
}

// The base path is checked before the queue, so a request outside it gets a 404 and uses up no
// queued answer. An empty base path matches every object. The lock covers only the queue and is
// released before Normal builds its reply.
TestConfSite::Answer TestConfSite::Take(const std::string& aObject) {
    if (aObject.compare(0, m_config.basePath.size(), m_config.basePath) != 0) {
        Answer missing;
        missing.status = 404;
        missing.body = "not under the site's path";
        return missing;
    }
    std::string route = RouteOf(aObject);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_next.find(route);
        // A route whose answers are used up keeps its empty queue in the map, so finding the entry
        // is not enough.
        if (it != m_next.end() && !it->second.empty()) {
            Answer answer = it->second.front();
            it->second.pop_front();
            return answer;
        }
    }
    return Normal(route, aObject);
}

// Own conferences count up from 1000 and public ones from 5001, apart from the first. With 2 and
// 2, the own ids are 1000 and 1001 and the public ids are 1000 and 5001, which lets a test see how
// a client treats a conference present in both lists.
std::string TestConfSite::ConferenceListXml(size_t aOwn, size_t aPublic) {
    auto conference = [](size_t aId) {
        return "<conference>" + Element("id", std::to_string(aId)) +
               Element("name", "Meeting " + std::to_string(aId)) +
               Element("confPassword", "pw" + std::to_string(aId)) + Element("hostName", "host") +
               Element("creatorName", "creator") +
               Element("attendeeJoinUrl", "/j/" + std::to_string(aId)) +
               Element("startTime", "2024-03-05T09:07:30") +
               Element("realityStartTime", "2024-03-05T09:10:00") + Element("status", "1") +
               Element("serviceType", "29") + Element("confType", "302") +
               Element("duration", "60") + "</conference>";
    };
    std::string xml = "<result><return>0</return><myConfs>";
    for (size_t i = 0; i < aOwn; ++i) xml += conference(1000 + i);
    xml += "</myConfs><publicConfs>";
    // The first public conference is also the user's own.
    for (size_t i = 0; i < aPublic; ++i) xml += conference(i == 0 ? 1000 : 5000 + i);
    return xml + "</publicConfs></result>";
}

// Reads only the configuration and the port, so it needs no lock and leaves queues and record
// untouched. Replies that contain the site's own address are right only once the listener is up.
TestConfSite::Answer TestConfSite::Normal(const std::string& aRoute,
                                          const std::string& aObject) const {
    const Config& c = m_config;
    // The target is the very object that was asked for, so a client that follows it comes back
    // here each time until it gives up by itself.
    if (aRoute == "loop") return Redirect(Url("/" + aObject));
    if (aRoute == "getSiteInfo" || aRoute == "siteInfo") {
        std::string cas = c.casUrl.empty() ? Url("/") : c.casUrl;
        std::string entry = c.entryUrl.empty() ? Url("/") : c.entryUrl;
        return Body("<siteInfo><return>0</return>" + Element("siteName", c.siteName) +
                    Element("siteLogo", c.siteLogo) + Element("CKName", "Desk") +
                    Element("CKLogo", c.ckLogo) + "<URLList>" + Element("CASURL", cas) +
                    Element("entryURL", entry) + "</URLList>" +
                    "<ClientVersion><Updatable>1</Updatable><updateUrl>http://up/</updateUrl>"
                    "<LatestVersion>2.0</LatestVersion></ClientVersion>" +
                    Element("siteId", std::to_string(c.siteId)) + "</siteInfo>");
    }
    if (aRoute == "cas/auth2") {
        // Undoes the client's steps in reverse: Param removes the query encoding, then base64,
        // then AES-256 in OFB mode. OFB is a stream mode, so the cipher text is exactly as long as
        // the password and there is no padding to strip.
        std::string cipher = Base64Decode(Param(aObject, "password"));
        // Built with an explicit length, so that a zero byte within the IV would not end the
        // string early.
        std::string iv(reinterpret_cast<const char*>(RtAesIv()), RT_AES_IV_SIZE);
        std::string password = ReferenceAes(EVP_aes_256_ofb(), c.key, iv, cipher, false);
        // A failed login is still an HTTP 200; the client has to find the failure in the XML.
        if (Param(aObject, "userName") != c.user || password != c.password)
            return Body(
                "<cas:serviceResponse xmlns:cas='http://cas'><cas:authenticationFailure "
                "code='INVALID'>bad login</cas:authenticationFailure></cas:serviceResponse>");
        return Body("<cas:serviceResponse xmlns:cas='http://cas'><cas:authenticationSuccess>" +
                    Element("cas:ticket", "TGT-77") +
                    Element("cas:siteId", std::to_string(c.siteId)) +
                    Element("cas:userid", std::to_string(c.userId)) +
                    Element("cas:siteName", Param(aObject, "site")) +
                    Element("cas:userName", c.user) + Element("cas:roles", c.roles) +
                    "</cas:authenticationSuccess></cas:serviceResponse>");
    }
    if (aRoute == "joinConf" || aRoute == "startConf") {
        // Works on a copy, so the markers are still in the configuration for the next request.
        std::string reply = c.joinReply;
        // The site's own part first: what the request brings is never read as a marker.
        ReplaceAll(reply, "{site}", Url());
        ReplaceAll(reply, "{userName}", Param(aObject, "userName"));
        return Body(reply);
    }
    if (aRoute == "getConfList") return Body(ConferenceListXml(2, 2));
    if (aRoute == "getConfInfo")
        return Body("<r><return>0</return><message>" +
                    Element("confId", Param(aObject, "confId")) + Element("subject", "Weekly") +
                    Element("password", "pw") + Element("hostName", "host") +
                    Element("startTime", "2024-03-05T09:07:30") +
                    Element("endTime", "2024-03-05T10:07:30") + Element("status", "0") +
                    Element("attendeeAmount", "12") + Element("confType", "302") +
                    Element("needLogin", "false") + "</message></r>");
    if (aRoute == "getConf") {
        // Any value but 0 turns each normal reply to this route into a refusal with that code.
        if (c.scheduleReturn) return Return(c.scheduleReturn);
        return Body("<r><return>0</return><message><confId>900</confId>"
                    "<attendeeJoinUrl>/j/900</attendeeJoinUrl></message></r>");
    }
    if (aRoute == "changePass") return Body("<r><err>0</err></r>");
    if (aRoute == "getServiceList")
        return Body("<r><services><service><isClientAp>true</isClientAp><serviceId>1</serviceId>"
                    "<serviceName>Desk</serviceName><serviceURL>http://desk/</serviceURL>"
                    "</service><service><isClientAp>false</isClientAp><defaultService>false"
                    "</defaultService><serviceId>2</serviceId><serviceName>Mail</serviceName>"
                    "<serviceURL>http://mail/</serviceURL></service></services></r>");
    if (aRoute == "getServerList")
        return Body("<r><service><servers><server><serverType>001</serverType>"
                    "<serverAddress>10.1.1.1:80</serverAddress><domainId>5</domainId></server>"
                    "<server><serverType>404</serverType><serverAddress>10.1.1.2</serverAddress>"
                    "</server></servers></service></r>");
    if (aRoute == "getCKUpdate")
        return Body("<r><return>0</return><updateUrl>http://up/version</updateUrl></r>");
    if (aRoute == "getCKUpdateInfo")
        return Body("<r><return>0</return><Updatable>true</Updatable>"
                    "<LatestVersion>2.1</LatestVersion><updateUrl>http://up/ck</updateUrl></r>");
    if (aRoute == "getCKTerminalUpdate")
        return Body("<r><return>0</return><LatestVersion>3.0</LatestVersion>"
                    "<updateUrl>http://up/terminal</updateUrl></r>");
    // Reached for "unknown" from RouteOf and for any other name without a branch above. A test can
    // still queue an answer for "unknown", because Take looks at the queues first.
    Answer missing;
    missing.status = 404;
    missing.body = "no such route";
    return missing;
}
