/*
 * Builds and parses an audio PDU that carries several packets behind one header. For sending, a
 * constructor remembers a borrowed array or vector of channels; Encode gathers length-prefixed
 * duplicates of their packets into one chain, gives it to m_encoded, writes the header and count,
 * and links the chain behind them. EncodePacket ends the same way with packets the caller has
 * already laid out. Decode fills an array of its own, from which GetPacket copies.
 */
#include "Common/BrenSessionCommon/CBrenSvrAudioCombineData.h"

#include <new>

#include "Common/BrenSessionCommon/BrenAssert.h"
#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"

namespace {
// Also the least a packet can take up in the PDU, which Decode uses to bound the count.
const unsigned kLengthFieldSize = 2;
}  // namespace

CBrenSvrAudioCombineData::CBrenSvrAudioCombineData()
    : CBrenSvrAudioCombineData(CBrenSID(), CBrenSID(), static_cast<unsigned char>(0)) {}

CBrenSvrAudioCombineData::CBrenSvrAudioCombineData(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                   unsigned char aCount)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_MIXED_AUDIO, DP_HIGH),
      m_count(aCount),
      m_pChannels(nullptr),
      m_pChannelVector(nullptr),
      m_channelCount(aCount) {}

CBrenSvrAudioCombineData::CBrenSvrAudioCombineData(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                   MIX_SELECTED_CHANNEL* aChannels,
                                                   unsigned int aCount)
    : CBrenSvrAudioCombineData(aSrc, aDst, static_cast<unsigned char>(aCount)) {
    m_pChannels = aChannels;
    // The delegated constructor keeps only the low 8 bits, so 300 would become 44. The full count
    // is stored here for Encode to test against MAX_PACKETS.
    m_channelCount = aCount;
}

CBrenSvrAudioCombineData::CBrenSvrAudioCombineData(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                   std::vector<MIX_SELECTED_CHANNEL*>* aChannels)
    : CBrenSvrAudioCombineData(aSrc, aDst,
                               static_cast<unsigned char>(aChannels ? aChannels->size() : 0)) {
    m_pChannelVector = aChannels;
    // The size is taken now, so the vector must not shrink before Encode. A null vector counts as
    // no channels.
    m_channelCount = aChannels ? static_cast<unsigned int>(aChannels->size()) : 0;
}

// The count is a parameter because Encode counts the channels while EncodePacket relies on
// m_count.
int CBrenSvrAudioCombineData::EncodeHeader(CRtMessageBlock& aBlock, unsigned int aCount) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned char>(aCount);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

const CRtMessageBlock* CBrenSvrAudioCombineData::GetChannelPacket(unsigned int aIndex) const {
    // The vector is preferred when set, and its entries may be null. A null channel or packet
    // becomes an entry of length 0, so the number of entries still matches the count.
    const MIX_SELECTED_CHANNEL* channel =
        m_pChannelVector ? (*m_pChannelVector)[aIndex] : &m_pChannels[aIndex];
    return channel ? channel->m_pPacket : nullptr;
}

CRtMessageBlock* CBrenSvrAudioCombineData::MakeEntry(const CRtMessageBlock* aPacket,
                                                     unsigned int aLength) {
    CRtMessageBlock lengthField(kLengthFieldSize);
    CRtByteStreamIntel stream(lengthField);
    stream << static_cast<unsigned short>(aLength);
    // The local block ends with this call, so a duplicate of it is what the caller receives.
    CRtMessageBlock* entry = stream.IsGood() ? lengthField.DuplicateChained() : nullptr;
    // A null packet comes with length 0 and returns here, before the pointer is used.
    if (!entry || aLength == 0) return entry;
    CRtMessageBlock* bytes = aPacket->DuplicateChained();
    if (!bytes) {
        // The caller gets a whole entry or none, so the length field alone is released.
        entry->DestroyChained();
        return nullptr;
    }
    entry->Append(bytes);
    return entry;
}

int CBrenSvrAudioCombineData::Encode(CRtMessageBlock& aBlock) const {
    bool hasChannels = m_pChannelVector || m_pChannels;
    unsigned int count = hasChannels ? m_channelCount : 0;
    // Tested on the full count, because the cast in EncodeHeader would turn 256 into 0.
    if (count > MAX_PACKETS) {
        RT_WARNING_TRACE_THIS(
            "CBrenSvrAudioCombineData::Encode, too many packets, count=" << count);
        return RT_ERROR_FAILURE;
    }
    // Each packet behind a block of its own that holds its length.
    CRtMessageBlock* chain = nullptr;
    for (unsigned int i = 0; i < count; ++i) {
        const CRtMessageBlock* packet = GetChannelPacket(i);
        unsigned int length = packet ? packet->GetChainedLength() : 0;
        // A packet that is too long shares the null path with a failed duplication; the length
        // tells them apart when the return code is chosen.
        CRtMessageBlock* entry = length > MAX_PACKET_LENGTH ? nullptr : MakeEntry(packet, length);
        if (!entry) {
            RT_WARNING_TRACE_THIS("CBrenSvrAudioCombineData::Encode, can't chain packet, index="
                                  << i << ",len=" << length);
            if (chain) chain->DestroyChained();
            return length > MAX_PACKET_LENGTH ? RT_ERROR_FAILURE : RT_ERROR_OUT_OF_MEMORY;
        }
        if (chain)
            chain->Append(entry);
        else
            chain = entry;
    }
    // From here m_encoded owns the chain, so the failure return below releases nothing.
    m_encoded.Adopt(chain);
    if (RT_FAILED(EncodeHeader(aBlock, count))) return RT_ERROR_FAILURE;
    m_encoded.LinkBehind(aBlock);
    return RT_OK;
}

int CBrenSvrAudioCombineData::EncodePacket(CRtMessageBlock& aBlock,
                                           CRtMessageBlock& aPackets) const {
    m_encoded.Keep(&aPackets);
    // Tested before the header is written, so a lost duplicate leaves aBlock unchanged.
    if (m_encoded.IsLost()) return RT_ERROR_OUT_OF_MEMORY;
    // The count comes from the constructor and must match the packets laid out in aPackets.
    if (RT_FAILED(EncodeHeader(aBlock, m_count))) return RT_ERROR_FAILURE;
    m_encoded.LinkBehind(aBlock);
    return RT_OK;
}

int CBrenSvrAudioCombineData::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned char count = 0;
    stream >> count;
    // Earlier results are dropped before the first return, so GetPacket cannot hand out packets of
    // a previous PDU.
    m_count = 0;
    m_pPacket.reset();
    if (!stream.IsGood() || count == 0) return RT_OK;
    // Each packet needs at least its length field: a count of 10 needs 20 bytes left. The test
    // comes before the array is allocated.
    if (count > aBlock.GetChainedLength() / kLengthFieldSize) {
        RT_WARNING_TRACE_THIS("CBrenSvrAudioCombineData::Decode, count beyond the data, count="
                              << static_cast<unsigned>(count)
                              << ",len=" << aBlock.GetChainedLength());
        return RT_ERROR_FAILURE;
    }
    m_pPacket.reset(new (std::nothrow) CBrenSvrVoIPData[count]);
    if (!m_pPacket) {
        BrenAssertFailed(__FILE__, __LINE__, "m_pPacket");
        return RT_ERROR_OUT_OF_MEMORY;
    }
    m_count = count;
    for (unsigned i = 0; i < count; ++i) {
        int rv = m_pPacket[i].Decode(aBlock);
        // The count is already set when a packet fails, so callers must go by the return code and
        // not by GetPacketNum.
        if (RT_FAILED(rv)) return rv;
    }
    return RT_OK;
}

int CBrenSvrAudioCombineData::GetPacket(unsigned char aIndex, CBrenSvrVoIPData& aPacket) const {
    if (aIndex >= m_count || !m_pPacket) return RT_ERROR_FAILURE;
    aPacket = m_pPacket[aIndex];
    return RT_OK;
}

int CBrenSvrAudioCombineData::PeeksidSend(CRtMessageBlock& aBlock, CBrenSID& aId) {
    unsigned char bytes[6];
    if (RT_FAILED(aBlock.Peek(bytes, sizeof(bytes)))) return RT_ERROR_FAILURE;
    // The type word fills the first two bytes and the destination follows, low byte first: 01 02
    // 30 01 gives 0x01300201.
    aId = CBrenSID(
        static_cast<unsigned int>(bytes[2]) | (static_cast<unsigned int>(bytes[3]) << 8) |
        (static_cast<unsigned int>(bytes[4]) << 16) | (static_cast<unsigned int>(bytes[5]) << 24));
    return RT_OK;
}
