#ifndef SD_FUZZ_SUPPORT_H
#define SD_FUZZ_SUPPORT_H

#include <functional>

#include "Common/connmgr/IConnection.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtThreadInterface.h"

// What the shared-data fuzz targets share: a function run as an event on the thread whose
// queue takes it, and a connection that takes everything and counts what it was handed.

class FunctionEvent : public IRtEvent {
public:
    explicit FunctionEvent(std::function<void()> aFn) : m_fn(std::move(aFn)) {}
    RtResult OnEventFire() override {
        m_fn();
        return RT_OK;
    }

private:
    std::function<void()> m_fn;
};

// Takes everything, as a connection with room in its buffer.
class SinkConnection : public IConnection, public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }
    RtResult Initialize(IConnectionSink*) override { return RT_OK; }
    RtResult SendData(CRtMessageBlock&, int, RtRudpReliability, unsigned char, int) override {
        ++sends;
        return RT_OK;
    }
    RtResult Disconnect(int) override { return RT_OK; }
    RtResult GetOption(unsigned int, void*) override { return RT_ERROR_NOT_IMPLEMENTED; }
    RtResult SetOption(unsigned int, void*) override { return RT_ERROR_NOT_IMPLEMENTED; }
    int sends = 0;
};

#endif
