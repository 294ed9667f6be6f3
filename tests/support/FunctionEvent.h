#ifndef FUNCTION_EVENT_H
#define FUNCTION_EVENT_H

#include <functional>

#include "util/h/RtThreadInterface.h"

// An event that runs a function on the thread of the queue it is posted or sent to.
class FunctionEvent : public IRtEvent {
public:
    explicit FunctionEvent(std::function<void()> aFn) : m_Fn(std::move(aFn)) {}
    RtResult OnEventFire() override {
        m_Fn();
        return RT_OK;
    }

private:
    std::function<void()> m_Fn;
};

#endif
