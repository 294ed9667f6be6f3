#ifndef PULSE_SERVER_H
#define PULSE_SERVER_H

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "support/SoundFixtures.h"

// A PulseAudio server of the test's own, in a runtime folder of its own, with one null sink
// "spk" whose monitor is the default source: what is played to it can be recorded. The
// process's XDG_RUNTIME_DIR points at it while it runs. Started() is false, with the server's
// log in Reason(), where the server cannot start.
class PulseServer {
public:
    PulseServer() {
        setenv("XDG_RUNTIME_DIR", m_dir.Path().c_str(), 1);
        unsetenv("PULSE_SERVER");
        chmod(m_dir.Path().c_str(), 0700);
        {
            std::ofstream script(m_dir.File("test.pa"));
            script << "load-module module-native-protocol-unix\n"
                      "load-module module-null-sink sink_name=spk\n"
                      "set-default-sink spk\n"
                      "set-default-source spk.monitor\n";
        }
        int status = -1;
        m_reason = soundfixtures::Run(
            "pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n -F '" +
                m_dir.File("test.pa") + "' --log-target=file:'" + m_dir.File("pa.log") + "'",
            &status);
        if (status != 0) {
            m_reason += soundfixtures::Run("cat '" + m_dir.File("pa.log") + "'");
            return;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            soundfixtures::Run("pactl info", &status);
            if (status == 0) {
                m_started = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_reason =
            "no answer within 15 s: " + soundfixtures::Run("cat '" + m_dir.File("pa.log") + "'");
    }

    ~PulseServer() {
        // Stops the server of this runtime folder only.
        if (m_started) soundfixtures::Run("pulseaudio -k");
    }

    bool Started() const { return m_started; }
    const std::string& Reason() const { return m_reason; }

private:
    soundfixtures::ScratchDir m_dir;
    bool m_started = false;
    std::string m_reason;
};

#endif
