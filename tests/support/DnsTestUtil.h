#ifndef DNS_TEST_UTIL_H
#define DNS_TEST_UTIL_H

#include <pthread.h>

#include <atomic>
#include <string>

#include "support/ThreadTestUtil.h"
#include "util/h/RtObserver.h"

// Counts the notifications it gets and remembers the outcome and the thread it was told on.
class RecordingObserver : public IRtObserver {
public:
    int OnObserve(const char* aTopic, void* aData) override {
        topic = aTopic;
        outcome = *static_cast<int*>(aData);
        thread = pthread_self();
        ++calls;
        return 0;
    }
    std::atomic<int> calls{0};
    std::atomic<int> outcome{-12345};
    std::string topic;
    pthread_t thread = pthread_t();
};

using threadtest::TaskThread;
using threadtest::WaitUntil;

#endif
