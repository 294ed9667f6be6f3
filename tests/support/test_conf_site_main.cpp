// The loopback conference site as a program: the site's web service for a client on this
// machine, whose joins lead to a test conference server.
//
//   test_conf_site --controller HOST:PORT
//
// HOST:PORT is the test conference server's controller (the line test_conf_server prints). It
// prints one line with its address and the login it accepts once it listens, serves until
// SIGINT or SIGTERM and then exits 0. It serves 127.0.0.1 only.
#include <openssl/crypto.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "support/TestConfSite.h"
#include "support/TestHome.h"

namespace {

std::string P(const std::string& aName, const std::string& aValue) {
    return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
}

int Usage(const char* aWhy) {
    std::fprintf(stderr, "test_conf_site: %s\nusage: test_conf_site --controller HOST:PORT\n",
                 aWhy);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string controller;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option != "--controller" || i + 1 >= argc) return Usage("unknown option");
        controller = argv[++i];
    }
    // The site hands the address to the client as a join parameter; it must stay on this machine.
    if (controller.rfind("127.0.0.1:", 0) != 0) return Usage("the controller must be 127.0.0.1");

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    TestHome home;
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    {
        TestConfSite::Config config;
        // A real site names the conference's download as well; the client fetches nothing
        // from it, but logs an error over a reply without one.
        config.joinReply =
            "<result><return>0</return>"
            "<confDownloadUrl>{site}/conf.zip</confDownloadUrl>"
            "<message><confId>123456</confId><ps>" +
            P("MeetingNo", "123456") + P("SiteID", "42") + P("UserID", "801") +
            P("UserRole", "attendee") + P("UserInfoName", "{userName}") +
            P("ControllerList", controller) + "</ps></message></result>";
        TestConfSite site(config);
        if (!site.Started()) {
            std::fprintf(stderr, "test_conf_site: could not listen\n");
            return 1;
        }
        std::printf("test_conf_site site=127.0.0.1:%u conference=123456 password=pw user=%s\n",
                    static_cast<unsigned>(site.Port()), config.user.c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop, &signal);
    }
    return 0;
}
