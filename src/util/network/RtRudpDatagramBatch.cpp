/*
 * Keeps the waiting datagrams back to back in one byte array, with their lengths in a second array
 * that marks where each one ends. SendOn describes them to the transport and then removes as many
 * from the front as were taken.
 */
#include "util/network/RtRudpDatagramBatch.h"

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtTransportUdp.h"

void CRtRudpDatagramBatch::Append(const unsigned char* aBytes, unsigned aLength) {
    m_Bytes.insert(m_Bytes.end(), aBytes, aBytes + aLength);
    m_Lengths.push_back(aLength);
}

void CRtRudpDatagramBatch::Clear() {
    m_Bytes.clear();
    m_Lengths.clear();
}

void CRtRudpDatagramBatch::DropFront(unsigned aCount) {
    if (aCount == 0) return;
    if (aCount >= m_Lengths.size()) {
        Clear();
        return;
    }
    size_t bytes = 0;
    // With lengths 100, 50 and 80 and a count of 2, the first 150 bytes go and the 80 stay.
    for (unsigned i = 0; i < aCount; ++i) bytes += m_Lengths[i];
    m_Bytes.erase(m_Bytes.begin(), m_Bytes.begin() + static_cast<std::ptrdiff_t>(bytes));
    m_Lengths.erase(m_Lengths.begin(), m_Lengths.begin() + aCount);
}

RtResult CRtRudpDatagramBatch::SendOn(IRtTransport* aTransport) {
    if (m_Lengths.empty()) return RT_OK;
    if (!aTransport) return RT_ERROR_NULL_POINTER;
    // Rebuilt on each call, since Append and DropFront can move the bytes that the entries point
    // to.
    m_Iov.resize(m_Lengths.size());
    size_t offset = 0;
    for (size_t i = 0; i < m_Lengths.size(); ++i) {
        m_Iov[i].iov_base = &m_Bytes[offset];
        m_Iov[i].iov_len = m_Lengths[i];
        offset += m_Lengths[i];
    }
    unsigned sent = 0;
    RtResult rv = RT_OK;
    if (CRtTransportUdp* udp = dynamic_cast<CRtTransportUdp*>(aTransport)) {
        rv = udp->SendDatagrams(m_Iov.data(), GetCount(), sent);
    } else {
        // Any other transport takes one datagram per send.
        for (; sent < GetCount(); ++sent) {
            CRtMessageBlock block(m_Lengths[sent], static_cast<const char*>(m_Iov[sent].iov_base),
                                  0, m_Lengths[sent]);
            rv = aTransport->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 1);
            // Leaves sent at the index of the datagram that failed, so it stays first in line.
            if (RT_FAILED(rv)) break;
        }
    }
    // Runs after a failure too, so what was already taken is not sent twice.
    DropFront(sent);
    return rv;
}
