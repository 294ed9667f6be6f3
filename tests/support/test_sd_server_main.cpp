// The test shared-data server as a program, for clients on this machine.
//
//   test_sd_server [--hold-push-confirms]
//
// It prints one line with its listening address once it listens, serves until SIGINT or
// SIGTERM and then exits 0. It serves 127.0.0.1 only and keeps its blocks in this process's
// file cache in the server role.
#include <signal.h>

#include <cstdio>
#include <cstring>

#include "support/TestSDServer.h"

int main(int argc, char** argv) {
    const bool hold = argc == 2 && std::strcmp(argv[1], "--hold-push-confirms") == 0;
    if (argc > 2 || (argc == 2 && !hold)) {
        std::fprintf(stderr, "usage: test_sd_server [--hold-push-confirms]\n");
        return 2;
    }
    // Blocked before any thread starts, so that every thread inherits the mask and the
    // signals wait here.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    {
        TestSDServer server;
        server.HoldPushConfirms(hold);
        const TransportAddress address = server.Address();
        if (address.m_wPort == 0) {
            std::fprintf(stderr, "test_sd_server: could not listen\n");
            return 1;
        }
        std::printf("test_sd_server server=%s:%u controller=%s\n", address.m_strHost.c_str(),
                    static_cast<unsigned>(address.m_wPort), server.ControllerAddress().c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop, &signal);
    }
    return 0;
}
