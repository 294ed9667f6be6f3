#ifndef TINY_HTTP_SERVER_H
#define TINY_HTTP_SERVER_H

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for client tests. It reads each request whole (the head
// up to its blank line, then as many body bytes as its Content-Length says), records the bytes
// as they came, and writes the reply its handler gives: in pieces a moment apart if asked, so
// that the client reads them separately, and closing the connection afterwards if asked. One
// thread serves every connection, a request at a time; every wait is bounded.
//
//   TinyHttpServer server([](const TinyHttpServer::Request&) {
//       return TinyHttpServer::Reply{{TinyHttpServer::WithLength(200, "OK", "hi")}};
//   });
class TinyHttpServer {
public:
    struct Request {
        std::string bytes;  // head and body, as received
        size_t connection;  // 0 for the first connection accepted
    };
    struct Reply {
        std::vector<std::string> pieces;  // written one after the other
        bool close = false;               // the server closes the connection after the reply
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit TinyHttpServer(Handler aHandler);
    ~TinyHttpServer();

    unsigned short Port() const { return m_port; }
    std::string Url(const std::string& aPath) const;
    std::vector<Request> Requests() const;
    size_t Connections() const { return m_connections.load(); }
    bool WaitForRequests(size_t aCount) const;
    // Whether every connection accepted so far has been closed by the client or the server.
    bool AllClosed() const { return m_open.load() == 0; }

    // A complete response with a Content-Length; aHeaders are extra lines, each with CR LF.
    static std::string WithLength(int aStatus, const std::string& aText, const std::string& aBody,
                                  const std::string& aHeaders = std::string());
    // A 200 response whose body comes in the given chunks, the last chunk and an empty trailer.
    static std::string Chunked(const std::vector<std::string>& aChunks);
    // A 200 response with neither length nor chunks: its body runs until the connection closes.
    static Reply CloseDelimited(const std::string& aBody);
    // The wire cut every aLength bytes.
    static std::vector<std::string> Cut(const std::string& aWire, size_t aLength);

private:
    struct Connection {
        int fd;
        size_t index;
        std::string buffer;
    };

    void Run();
    // A whole request at the front of aBuffer, taken out of it; false while it is incomplete.
    static bool TakeRequest(std::string& aBuffer, std::string& aRequest);
    // False when the peer is gone.
    bool Write(int aFd, const Reply& aReply);
    void Close(Connection& aConnection);

    Handler m_handler;
    int m_listener;
    unsigned short m_port;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_connections{0};
    std::atomic<size_t> m_open{0};
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::thread m_thread;

    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;
};

#endif
