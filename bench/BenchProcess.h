#ifndef BENCH_PROCESS_H
#define BENCH_PROCESS_H

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// What the benchmarks of several processes measure of them, and their yardstick: a plain copy
// of the same bytes over one TCP connection on 127.0.0.1 in the same run.
namespace benchproc {

// User plus system processor seconds a process has used so far.
inline double CpuSeconds(pid_t aPid) {
    std::ifstream stat("/proc/" + std::to_string(aPid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// MiB of a process's memory from its status: "VmRSS" now, "VmHWM" at its peak so far.
inline double MemoryMiB(pid_t aPid, const std::string& aField) {
    std::ifstream status("/proc/" + std::to_string(aPid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, aField.size() + 1, aField + ":") == 0)
            return std::stod(line.substr(aField.size() + 1)) / 1024.0;
    return -1;
}

// Seconds to copy aTotal bytes in pieces of aPiece, each behind its 32-bit length, from one
// thread to another over one TCP connection on 127.0.0.1; aPattern(i) fills piece i before the
// clock starts (at most 64 distinct pieces are made and reused, so a large copy stays small).
inline double LoopbackTcpCopySeconds(unsigned long long aTotal, unsigned int aPiece,
                                     const std::function<std::string(unsigned int)>& aPattern) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    socklen_t len = sizeof(sa);
    getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len);
    listen(listener, 1);
    const unsigned long long count = (aTotal + aPiece - 1) / aPiece;
    std::vector<std::string> pieces;
    for (unsigned int i = 0; i < count && i < 64; ++i) pieces.push_back(aPattern(i));

    const auto start = std::chrono::steady_clock::now();
    std::thread reader([listener, count, aPiece] {
        int fd = accept(listener, nullptr, nullptr);
        std::vector<char> buffer(aPiece);
        for (unsigned long long i = 0; i < count; ++i) {
            uint32_t length = 0;
            if (recv(fd, &length, sizeof(length), MSG_WAITALL) != sizeof(length)) break;
            if (length > aPiece) break;
            if (recv(fd, buffer.data(), length, MSG_WAITALL) != static_cast<ssize_t>(length)) break;
        }
        close(fd);
    });
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    unsigned long long left = aTotal;
    for (unsigned long long i = 0; i < count; ++i) {
        const std::string& piece = pieces[i % pieces.size()];
        const uint32_t length = static_cast<uint32_t>(std::min<unsigned long long>(left, aPiece));
        send(fd, &length, sizeof(length), 0);
        for (uint32_t sent = 0; sent < length;) {
            const ssize_t n = send(fd, piece.data() + sent, length - sent, 0);
            if (n <= 0) break;
            sent += static_cast<uint32_t>(n);
        }
        left -= length;
    }
    reader.join();
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(fd);
    close(listener);
    return took;
}

}  // namespace benchproc

#endif
