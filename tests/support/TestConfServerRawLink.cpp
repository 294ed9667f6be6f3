/*
 * Drives one client connection by hand. What touches the provider or the connection from the
 * test's side runs inside nettest::OnNetwork, while the connect's result, the close and the
 * received messages reach the test's thread under m_mutex. The sink callbacks record what happened
 * and notify m_changed, on which the Wait functions sleep up to their limit. Call Connect first,
 * then WaitConnected, because Send fails until OnConnectionReady has stored a connection.
 */
#include "support/TestConfServerRawLink.h"

#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/NetworkTestUtil.h"
#include "support/TestConfServerPdu.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtTimeValue.h"

namespace {
// The command race's own limit; the waits of the tests are longer.
const long kConnectLimitSec = 3;
// Kept per link; a test never needs more, and a runaway server cannot exhaust memory.
const size_t kMaxReceived = 8192;
}  // namespace

const std::chrono::milliseconds TestConfServerRawLink::kPatience(5000);

TestConfServerRawLink::~TestConfServerRawLink() {
    nettest::OnNetwork([this] {
        // m_provider is null when Connect was not called, so there is no connect to cancel.
        if (m_provider) m_provider->CancelConnect(this, nullptr, 0);
        if (m_conn.Get()) m_conn->Disconnect(0);
        m_conn = nullptr;
    });
}

void TestConfServerRawLink::Connect(CRtIMConnProvider& aProvider,
                                    const TransportAddress& aAddress, bool aData) {
    nettest::OnNetwork([&] {
        m_provider = &aProvider;
        TransportAddress address = aAddress;
        CRtTimeValue limit(kConnectLimitSec, 0);
        if (aData)
            aProvider.ConnectData(this, 1, &address, EVENT_TYPE_DATA);
        else
            aProvider.Connect(this, 1, &address, EVENT_TYPE_DATA, &limit, 1);
    });
}

int TestConfServerRawLink::WaitConnected(std::chrono::milliseconds aLimit) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waits on m_ended rather than on m_result, so a connect that answered before this call
    // returns at once and a failed one ends the wait too.
    if (!m_changed.wait_for(lock, aLimit, [this] { return m_ended; })) return RT_ERROR_FAILURE;
    return m_result;
}

bool TestConfServerRawLink::Send(const CRtString& aBytes) {
    RtResult result = RT_ERROR_FAILURE;
    nettest::OnNetwork([&] {
        // Empty before the connect is answered and again after a disconnect; result then keeps its
        // failure code and Send returns false.
        if (!m_conn.Get()) return;
        const unsigned size = static_cast<unsigned>(aBytes.size());
        CRtMessageBlock block(size, aBytes.data(), 0, size);
        result = m_conn->SendData(block);
    });
    return RT_SUCCEEDED(result);
}

void TestConfServerRawLink::Close() {
    nettest::OnNetwork([this] {
        if (m_conn.Get()) m_conn->Disconnect(0);
        m_conn = nullptr;
    });
}

std::vector<CRtString> TestConfServerRawLink::Received() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

std::vector<unsigned short> TestConfServerRawLink::ReceivedTypes() const {
    std::vector<unsigned short> types;
    for (const CRtString& bytes : Received()) types.push_back(TestConfServerPdu::TypeOf(bytes));
    return types;
}

size_t TestConfServerRawLink::Count(unsigned short aType) const {
    size_t count = 0;
    for (unsigned short type : ReceivedTypes()) count += type == aType;
    return count;
}

// aIndex counts PDUs of the wanted type from 0: after types 102, 115, 102, index 1 of type 102 is
// the third message. Each wake-up scans the list from its start, so messages that came before the
// call count as well.
CRtString TestConfServerRawLink::WaitFor(unsigned short aType, size_t aIndex,
                                         std::chrono::milliseconds aLimit) {
    CRtString found;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, aLimit, [&] {
        size_t seen = 0;
        for (const CRtString& bytes : m_received) {
            if (TestConfServerPdu::TypeOf(bytes) != aType) continue;
            if (seen++ == aIndex) {
                found = bytes;
                return true;
            }
        }
        return false;
    });
    return found;
}

bool TestConfServerRawLink::WaitClosed(std::chrono::milliseconds aLimit) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, aLimit, [this] { return m_closed; });
}

void TestConfServerRawLink::OnConnectionReady(int aResult, IConnection* aConn,
                                              const CRtInetAddr*) {
    // The connection is stored before m_ended is set, so a test that WaitConnected has woken can
    // send right away.
    if (aResult == RT_OK && aConn) {
        m_conn = aConn;
        aConn->Initialize(this);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ended = true;
    // A success that comes without a connection is recorded as a failure.
    m_result = aConn ? aResult : RT_ERROR_FAILURE;
    m_changed.notify_all();
}

void TestConfServerRawLink::OnReceiveData(CRtMessageBlock& aData, IConnection*) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_received.size() < kMaxReceived) m_received.push_back(aData.FlattenChained());
    m_changed.notify_all();
}

void TestConfServerRawLink::OnDisconnect(int, IConnection*) {
    m_conn = nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Close does not set this flag itself; it is set in this callback.
    m_closed = true;
    m_changed.notify_all();
}
