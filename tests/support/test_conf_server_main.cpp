// The test conference server as a program: a local back end for a client on this machine.
//
//   test_conf_server [--host 127.0.0.1] [--controller-port N] [--data udp,tcp,rudp]
//                    [--sd-server 127.0.0.1:PORT]
//
// It prints one line with the controller's and the command listener's addresses once it
// listens, serves until SIGINT or SIGTERM and then exits 0. It serves 127.0.0.1 only. With
// --sd-server its controller answers a shared-data group ping with that shared-data server
// (test_sd_server's "server=" address), so that conferences of this server share documents
// and files; without it the group ping gets no answer.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/TestConfServer.h"
#include "support/TestProviderController.h"
#include "support/TestSDServer.h"

namespace {

bool ParseKinds(const std::string& aList, std::vector<Net_Protocol_Type>& aKinds) {
    aKinds.clear();
    size_t start = 0;
    while (start <= aList.size()) {
        const size_t end = std::min(aList.find(',', start), aList.size());
        const std::string name = aList.substr(start, end - start);
        if (name == "udp")
            aKinds.push_back(NET_PROTOCOL_UDP);
        else if (name == "tcp")
            aKinds.push_back(NET_PROTOCOL_TCP);
        else if (name == "rudp")
            aKinds.push_back(NET_PROTOCOL_RUDP);
        else
            return false;
        start = end + 1;
    }
    return !aKinds.empty();
}

bool ParsePort(const char* aText, unsigned short& aPort) {
    char* end = nullptr;
    const long value = std::strtol(aText, &end, 10);
    if (!*aText || *end || value < 0 || value > 65535) return false;
    aPort = static_cast<unsigned short>(value);
    return true;
}

// "127.0.0.1:PORT": a shared-data server is looked for on this machine only.
bool ParseSDServer(const std::string& aText, TransportAddress& aAddress) {
    const std::string host = "127.0.0.1:";
    unsigned short port = 0;
    if (aText.compare(0, host.size(), host) != 0 || !ParsePort(aText.c_str() + host.size(), port) ||
        port == 0)
        return false;
    aAddress = TransportAddress("127.0.0.1", port, NET_PROTOCOL_TCP);
    return true;
}

int Usage(const char* aWhy) {
    std::fprintf(stderr,
                 "test_conf_server: %s\n"
                 "usage: test_conf_server [--host 127.0.0.1] [--controller-port N] "
                 "[--data udp,tcp,rudp] [--sd-server 127.0.0.1:PORT]\n",
                 aWhy);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    TestConfServer::Options options;
    TransportAddress sdServer;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Usage("an option lacks its value");
        const char* value = argv[++i];
        if (option == "--host") {
            // A test server answers anyone who reaches it, so it never leaves this machine.
            if (std::strcmp(value, "127.0.0.1") != 0) return Usage("serves 127.0.0.1 only");
        } else if (option == "--controller-port") {
            if (!ParsePort(value, options.controllerPort)) return Usage("bad controller port");
        } else if (option == "--data") {
            if (!ParseKinds(value, options.dataKinds)) return Usage("bad data kinds");
        } else if (option == "--sd-server") {
            if (!ParseSDServer(value, sdServer)) return Usage("bad shared-data server");
        } else {
            return Usage("unknown option");
        }
    }

    // Blocked before any thread starts, so that every thread inherits the mask and the
    // signals wait here.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    {
        TestConfServer server(options);
        if (!server.IsListening()) {
            std::fprintf(stderr, "test_conf_server: could not listen\n");
            return 1;
        }
        if (sdServer.m_wPort != 0)
            server.Controller().AnswerSDGroupPing(0, TestSDServer::SERVER_NUMBER, {sdServer},
                                                  sdServer);
        const TransportAddress command = server.CommandAddress();
        std::printf("test_conf_server controller=%s server=%s:%u\n",
                    server.ControllerAddress().c_str(), command.m_strHost.c_str(),
                    static_cast<unsigned>(command.m_wPort));
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop, &signal);
    }
    return 0;
}
