#ifndef BENCH_NETWORK_H
#define BENCH_NETWORK_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "support/FunctionEvent.h"
#include "support/Loopback.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtThreadInterface.h"

// What the network benchmarks share: running code on the network thread, where every socket
// lives; free loopback ports come from Loopback.h.
namespace benchnet {

// Runs aFn on the network thread and returns once it has run.
inline void OnNetwork(std::function<void()> aFn) {
    CRtThreadManager::Instance()
        ->GetThreadEventQueue(CRtThreadManager::TT_NETWORK)
        ->SendEvent(new FunctionEvent(std::move(aFn)));
}

}  // namespace benchnet

#endif
