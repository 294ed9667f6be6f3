/*
 * Writes, reads, measures and peeks the common PDU header, and turns a received block into a
 * decoded PDU object. Everything hangs on m_type: its top bits decide field by field what is on
 * the wire, so Encode, Decode, GetLength and PeekPduHead must agree on bits and sizes. DecodePdu
 * peeks the type, has the factory make the object and calls its virtual Decode, which reads the
 * type word again from the block. Body classes run this Encode or Decode first and then handle
 * their own fields.
 */
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

#include "Common/BrenSessionCommon/BrenAssert.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrPduFactory.h"
#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"

namespace {
// The top hex digit gives the layout: 0xC lacks data flag and priority (2 + 12 + 12 = 26 bytes),
// 0xD lacks the destination too, and 0xE the source instead (2 + 12 = 14 bytes each).
const unsigned short kTypeMixedAudio = 0xC12E;
const unsigned short kTypeAudio = 0xD12C;
const unsigned short kTypeShareData = 0xE12D;
}  // namespace

// Type 100 has none of the top four bits set, so a default object has the full header until Decode
// replaces its type.
CBrenSvrPduBase::CBrenSvrPduBase()
    : CPduBaseEx<unsigned short>(100), m_dataFlag(DATA_FLAG_APPLICATION), m_priority(DP_HIGH) {}

CBrenSvrPduBase::CBrenSvrPduBase(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                                 unsigned int aDataFlag, DATA_Priority aPriority)
    : CPduBaseEx<unsigned short>(aType),
      m_srcID(aSrc),
      m_dstID(aDst),
      m_dataFlag(aDataFlag),
      m_priority(aPriority) {}

int CBrenSvrPduBase::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << m_type;
    if (TestType(m_type, TYPE_NO_DESTINATION)) m_dstID.Encode(aBlock);
    if (TestType(m_type, TYPE_NO_SOURCE)) m_srcID.Encode(aBlock);
    if (TestType(m_type, TYPE_NO_DATA_FLAG)) stream << m_dataFlag;
    if (TestType(m_type, TYPE_NO_PRIORITY)) stream << static_cast<unsigned short>(m_priority);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrPduBase::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    // The type from the wire replaces the constructor's, and the tests below depend on the new
    // one.
    stream >> m_type;
    if (TestType(m_type, TYPE_NO_DESTINATION)) m_dstID.Decode(aBlock);
    if (TestType(m_type, TYPE_NO_SOURCE)) m_srcID.Decode(aBlock);
    if (TestType(m_type, TYPE_NO_DATA_FLAG)) stream >> m_dataFlag;
    if (TestType(m_type, TYPE_NO_PRIORITY)) {
        unsigned short priority = static_cast<unsigned short>(m_priority);
        stream >> priority;
        m_priority = static_cast<DATA_Priority>(priority);
    }
    ImplyAbsentFields();
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

void CBrenSvrPduBase::ImplyAbsentFields() {
    // Runs after m_type is set, as it goes by the type alone. The source that 0xE12D leaves out is
    // not implied and keeps its earlier value.
    if (m_type == kTypeAudio) m_dstID = CBrenSvrAudioDataPdu::s_DestID;
    if (!TestType(m_type, TYPE_NO_DATA_FLAG)) {
        if (m_type == kTypeMixedAudio)
            m_dataFlag = DATA_FLAG_MIXED_AUDIO;
        else if (m_type == kTypeAudio)
            m_dataFlag = DATA_FLAG_RAW_AUDIO;
        else if (m_type == kTypeShareData)
            m_dataFlag = DATA_FLAG_SHARE_DATA;
    }
}

unsigned int CBrenSvrPduBase::GetLength() const {
    unsigned int length = 2;
    if (TestType(m_type, TYPE_NO_DESTINATION)) length += 12;
    if (TestType(m_type, TYPE_NO_SOURCE)) length += 12;
    if (TestType(m_type, TYPE_NO_DATA_FLAG)) length += 4;
    if (TestType(m_type, TYPE_NO_PRIORITY)) length += 2;
    return length;
}

int CBrenSvrPduBase::PeekPduHead(CRtMessageBlock& aBlock, CBrenSvrPduBase& aHead) {
    aBlock.SaveChainedReadPtr();
    CRtByteStreamIntel stream(aBlock);
    unsigned short type = 0;
    stream >> type;
    bool good = stream.IsGood();
    if (!good) RT_WARNING_TRACE("CBrenSvrPduBase::PeekPduHead, peektype failed. ");
    // Each field's check logs the line it has always logged.
    auto check = [&stream, &good](int aLine) {
        good = stream.IsGood();
        if (!good) BrenAssertFailed(BREN_MODULE_SVR_PDU, aLine, "bsStream.IsGood()");
    };
    if (good && TestType(type, TYPE_NO_DESTINATION)) {
        // Reading through the stream instead of the identifier's own Decode makes a cut identifier
        // fail the peek.
        stream >> aHead.m_dstID;
        check(133);
    }
    if (good && TestType(type, TYPE_NO_SOURCE)) {
        stream >> aHead.m_srcID;
        check(142);
    }
    if (good && TestType(type, TYPE_NO_DATA_FLAG)) {
        stream >> aHead.m_dataFlag;
        check(147);
    }
    unsigned short priority = static_cast<unsigned short>(aHead.m_priority);
    if (good && TestType(type, TYPE_NO_PRIORITY)) {
        stream >> priority;
        check(163);
    }
    // Type and priority are stored only after every present field was read; on failure,
    // identifiers or a data flag read earlier may already have changed in aHead.
    if (good) {
        aHead.m_type = type;
        aHead.m_priority = static_cast<DATA_Priority>(priority);
        aHead.ImplyAbsentFields();
    }
    // Runs on failure too, undoing the reads since the saved position.
    aBlock.RewindChained(1);
    return good ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrPduBase::DecodePdu(CRtMessageBlock& aBlock, CBrenSvrPduBase*& aPdu) {
    aPdu = nullptr;
    // A block too short for a type word reads as type 0, which no class has.
    unsigned short type = 0;
    PeekType(aBlock, type);

    CBrenSvrPduBase* pdu = nullptr;
    int rv = CBrenSvrPduFactory::Create(type, pdu);
    // Tested before the null check, because an unknown type also leaves pdu null but is not a
    // memory failure.
    if (rv == BREN_SVR_PDU_UNKNOWN) {
        RT_ERROR_TRACE("CBrenSvrPduBase::DecodePdu, have no such pdu, pduType=" << type);
        return rv;
    }
    if (!pdu) {
        BrenAssertFailed(BREN_MODULE_SVR_PDU, 376, "pdu");
        return RT_ERROR_OUT_OF_MEMORY;
    }

    try {
        rv = pdu->Decode(aBlock);
    } catch (...) {
        RT_ERROR_TRACE("CBrenSvrPduBase::DecodePdu, decode catch exception, pduType=" << type);
        rv = BREN_SVR_PDU_UNKNOWN;
    }
    if (RT_FAILED(rv)) {
        RT_ERROR_TRACE("CBrenSvrPduBase::DecodePdu, decode pdu failed, pduType=" << type);
        // Deleted directly because no reference has been taken yet; the caller's single reference
        // is added only after a successful decode.
        delete pdu;
        return rv;
    }
    pdu->AddReference();
    aPdu = pdu;
    return RT_OK;
}
