// Lines per second through the logger at one and at a hundred lines per flush.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "util/h/RtLog.h"

namespace {

// A private home for the run, removed at exit after the log files are closed.
class BenchHome {
public:
    BenchHome() {
        char pattern[] = "/tmp/confkit-log-bench-XXXXXX";
        if (mkdtemp(pattern)) m_path = pattern;
        setenv("BRVK_RT_HOME", m_path.c_str(), 1);
        mkdir((m_path + "/conf").c_str(), 0700);
    }
    ~BenchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

BenchHome s_home;

// Writes the settings of one run; each run logs to its own directory, so runs never share a
// file.
struct LogSettings {
    explicit LogSettings(int linesPerFlush) {
        std::string path = s_home.Path() + "/conf/brvk.ini";
        std::ofstream(path, std::ios::trunc)
            << "[LOG]\nLOG_BUFFER_LINE = " << linesPerFlush << "\nLOG_FILE_SIZE = 16777216\n"
            << "LOG_DIR = " << s_home.Path() << "/logs-" << linesPerFlush << "\n";
        chmod(path.c_str(), 0600);
    }
};

// The logger reads its settings once, when made; a logger of its own per run lets one
// process measure several settings. The settings are written before the logger is made.
class BenchLog : private LogSettings, public CRtLog {
public:
    explicit BenchLog(int linesPerFlush) : LogSettings(linesPerFlush) {}
};

void BM_LogLine(benchmark::State& state) {
    BenchLog log(static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        char buffer[2048];
        CRtLog::CRtLogRecorder recorder(buffer, sizeof(buffer));
        recorder << "CRtTcpTransport::SendData, len=" << 1024 << " sent=" << ++n
                 << " this=" << static_cast<const void*>(&log);
        log.TraceString(CRtLog::RT_LOG_LEVEL_INFO, 0, recorder);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LogLine)->ArgName("lines_per_flush")->Arg(1)->Arg(100);

}  // namespace
