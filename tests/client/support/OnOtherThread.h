#ifndef ON_OTHER_THREAD_H
#define ON_OTHER_THREAD_H

#include <thread>
#include <utility>

// Runs call on a thread of its own, as a library thread would call the client, and waits for
// it to end.
template <typename Call>
void OnOtherThread(Call&& call) {
    std::thread thread(std::forward<Call>(call));
    thread.join();
}

#endif
