#ifndef SPEED_PING_LOOPBACK_H
#define SPEED_PING_LOOPBACK_H

#include <mutex>
#include <string>
#include <vector>

#include "support/Loopback.h"
#include "support/NetworkTestUtil.h"
#include "support/TestPingPeers.h"
#include "util/confcli/IPingServerSpeedSink.h"

// Speed pings against test ping servers on 127.0.0.1, driven on the network thread, where
// the connection factory hands out plain connectors whose callbacks stay on that thread.
namespace speedtest {

using nettest::OnNetwork;
using threadtest::WaitUntil;

// Keeps every report, from the network thread; read from the test thread.
class RecordingSpeedSink : public IPingServerSpeedSink {
public:
    void OnSpeedResult(const std::vector<PingServerSpeed>& aSpeeds) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back(aSpeeds);
    }
    std::vector<std::vector<PingServerSpeed>> Reports() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    bool WaitForReport(int aLimitMs = 10000) const {
        return WaitUntil([this] { return !Reports().empty(); },
                         std::chrono::milliseconds(aLimitMs));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::vector<PingServerSpeed>> m_reports;
};

// "127.0.0.1:port" of a port that was just free: connects to it are refused.
inline CRtString DeadAddress() { return "127.0.0.1:" + std::to_string(FreeLoopbackPort()); }

}  // namespace speedtest

#endif
