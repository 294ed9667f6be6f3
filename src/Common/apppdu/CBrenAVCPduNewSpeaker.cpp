/*
 * Sends a source identifier, a u16 count, that many speaker identifiers and a flag. The object
 * holds either an array borrowed from the sender or one that Decode allocated, and m_bOwnSpeakers
 * decides whether FreeSpeakers deletes it. Decode expects the type byte to be read already.
 */
#include "Common/apppdu/CBrenAVCPduNewSpeaker.h"

#include <new>

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 19;
const unsigned kSidWireLength = 12;
}  // namespace

CBrenAVCPduNewSpeaker::CBrenAVCPduNewSpeaker()
    : CBrenAVCPduBase(kType),
      m_SrcId(0),
      m_wSpeakerNum(0),
      m_pNewSpeakerId(nullptr),
      m_bOwnSpeakers(false),
      m_bNewSpeaker(0) {}

// A null array forces the count to 0, so Encode's loop does not index a null pointer.
CBrenAVCPduNewSpeaker::CBrenAVCPduNewSpeaker(const CBrenSID& src, CBrenSID* speakers,
                                             unsigned short count, int newSpeaker)
    : CBrenAVCPduBase(kType),
      m_SrcId(src),
      m_wSpeakerNum(speakers ? count : 0),
      m_pNewSpeakerId(speakers),
      m_bOwnSpeakers(false),
      m_bNewSpeaker(newSpeaker) {}

CBrenAVCPduNewSpeaker::~CBrenAVCPduNewSpeaker() { FreeSpeakers(); }

void CBrenAVCPduNewSpeaker::FreeSpeakers() {
    if (m_bOwnSpeakers) delete[] m_pNewSpeakerId;
    m_pNewSpeakerId = nullptr;
    m_bOwnSpeakers = false;
}

int CBrenAVCPduNewSpeaker::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    written = CAppPduCodec::EncodeSid(block, m_SrcId) == RT_OK && written;
    os << m_wSpeakerNum;
    for (unsigned i = 0; i < m_wSpeakerNum; ++i) {
        written = CAppPduCodec::EncodeSid(block, m_pNewSpeakerId[i]) == RT_OK && written;
    }
    os << m_bNewSpeaker;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenAVCPduNewSpeaker::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_SrcId);
    is >> m_wSpeakerNum;
    // Lets go of the array from an earlier decoding, or of a borrowed one, before another takes
    // its place.
    FreeSpeakers();
    if (!is.IsGood()) return RT_ERROR_FAILURE;
    // Three speakers need 3 * 12 = 36 bytes. The flag behind them is not part of this check; if it
    // is missing, the stream reports it at the end.
    if (m_wSpeakerNum) {
        // Speakers the data cannot hold are refused before anything is allocated for them.
        if (block.GetChainedLength() < kSidWireLength * m_wSpeakerNum) {
            // With no array behind it the count has to drop to 0, or Encode would index a null
            // pointer.
            m_wSpeakerNum = 0;
            return RT_ERROR_FAILURE;
        }
        m_pNewSpeakerId = new (std::nothrow) CBrenSID[m_wSpeakerNum];
        // Must come before the assertion, which returns.
        if (!m_pNewSpeakerId) m_wSpeakerNum = 0;
        RT_ASSERTE_RETURN(m_pNewSpeakerId, RT_ERROR_OUT_OF_MEMORY);
        m_bOwnSpeakers = true;
        for (unsigned i = 0; i < m_wSpeakerNum; ++i) {
            CAppPduCodec::DecodeSid(block, is, m_pNewSpeakerId[i]);
        }
    }
    is >> m_bNewSpeaker;
    return CAppPduCodec::Result(is);
}
