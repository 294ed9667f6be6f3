#include "conference/AS/AsBrowserThread.h"

#include "conference/AS/CRtCodecQueue.h"
#include "conference/AS/CRtH264Codec.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/h/RtDebug.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

namespace {

// One decoding thread at a time reads into it, so a turn allocates nothing.
unsigned char dataArry[AsBrowserThread::kReadCapacity];

// The queue's side record: the first integer is always 0, the second the key-frame flag.
struct FrameInfo {
    int m_reserved;
    int m_keyFrame;
};

constexpr SendDataType kPictures = static_cast<SendDataType>(2);

}  // namespace

AsBrowserThread::AsBrowserThread()
    : m_codec(CRtH264Codec::GetInstance()), m_queue(CRtCodecQueue::GetInstance()) {}

AsBrowserThread::~AsBrowserThread() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "AsBrowserThread::~AsBrowserThread");
    m_exit = 0;
    {
        Guard guard(m_turnMutex);
        m_stopped = true;
    }
    m_queue->Wake();
    // A thread still running here would outlive its object.
    Join();
}

void AsBrowserThread::OnThreadInit() { m_stopped = false; }

RtResult AsBrowserThread::Stop(CRtTimeValue*) {
    RT_INFO_TRACE_THIS("[AS]"
                       << "AsBrowserThread::Stop Join");
    {
        // Taken to wait for a turn in progress.
        Guard guard(m_turnMutex);
        m_stopped = true;
    }
    m_queue->Wake();
    return RT_OK;
}

void AsBrowserThread::OnThreadRun() {
    while (!m_stopped && m_exit != 0) CustomProc();
    RT_INFO_TRACE_THIS("[AS]"
                       << "AsBrowserThread::OnThreadRun exit(0)");
}

void AsBrowserThread::CustomProc() {
    // Taken before the look at the flags: a stop after it ends the wait at once.
    const unsigned long generation = m_queue->GetWakeGeneration();
    if (m_stopped || m_exit == 0) return;
    m_queue->WaitForFrame(generation, kWaitMilliseconds);

    Guard guard(m_turnMutex);
    if (m_stopped) return;
    int length = 0;
    FrameInfo info = {0, 0};
    int sideLength = 0;
    if (m_queue->GetNodeNum() == 0 ||
        !m_queue->Read(dataArry, kReadCapacity, length, &info, sizeof(info), sideLength))
        return;

    IASSink* sink = m_sink.load(std::memory_order_acquire);
    const bool mode = m_h323UserInside ? true : !m_hardDecode;
    if (mode != m_reportedMode) {
        m_reportedMode = mode;
        if (sink)
            sink->OnDecodeMode_Browser(mode);
        else
            RT_ERROR_TRACE_THIS("[AS]"
                                << "AsBrowserThread::CustomProc m_BrowserSink is NULL");
    }
    char* output = nullptr;
    int outputLength = 0;
    unsigned int flags = 0;
    if (!m_codec->DecodeFromH264Tag(&output, outputLength, &flags,
                                    reinterpret_cast<const char*>(dataArry), length,
                                    info.m_keyFrame, mode ? 1 : 0) ||
        !output)
        return;
    if (sink)
        sink->OnRecieveData_Browser(output, outputLength, kPictures);
    else
        RT_ERROR_TRACE_THIS("[AS]"
                            << "AsBrowserThread::CustomProc m_BrowserSink is NULL");
}
