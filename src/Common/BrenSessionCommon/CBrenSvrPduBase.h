#ifndef CBREN_SVR_PDU_BASE_H
#define CBREN_SVR_PDU_BASE_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/CPduBaseEx.h"
#include "util/h/RtMessageBlock.h"

// The header of every conference-server PDU: the type word, then the destination, the source,
// the data flag (u32) and the priority (u16). Each of the type word's top four bits, when set,
// leaves one of those fields off the wire; the media PDUs use that for their compact headers.
// The body follows at once, without length, padding or checksum.
//
// Body classes write their own integers and strings through one stream of their own and the
// header, identifiers and records through theirs; only the own stream's failure makes their
// result, so a PDU reports short data when one of its own fields lies at or after the cut.
class CBrenSvrPduBase : public CPduBaseEx<unsigned short> {
public:
    // A set bit means the field is absent.
    enum TYPEBase {
        TYPE_NO_DESTINATION = 0x1000,
        TYPE_NO_SOURCE = 0x2000,
        TYPE_NO_DATA_FLAG = 0x4000,
        TYPE_NO_PRIORITY = 0x8000,
    };

    // The data flags the header itself knows.
    enum {
        DATA_FLAG_APPLICATION = 1,
        DATA_FLAG_SHARE_DATA = 2,
        DATA_FLAG_RAW_AUDIO = 3,
        DATA_FLAG_MIXED_AUDIO = 4,
    };

    enum { HEADER_LENGTH = 32 };

    CBrenSvrPduBase();
    // The source comes before the destination here; the wire carries the destination first.
    CBrenSvrPduBase(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                    unsigned int aDataFlag, DATA_Priority aPriority);

    int Encode(CRtMessageBlock& aBlock) const override;
    // Absent fields keep their values, except that the compact media headers imply their
    // destination and data flag.
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CBrenSID& GetsrcID() const { return m_srcID; }
    const CBrenSID& GetdstID() const { return m_dstID; }
    unsigned int GetDataFlag() const { return m_dataFlag; }
    DATA_Priority GetPriority() const { return m_priority; }

    // Nonzero when the field that `aBit` stands for is on the wire.
    static int TestType(unsigned short aType, TYPEBase aBit) { return (aType & aBit) == 0; }

    // Reads a whole header into `aHead` without consuming it; the identifiers unvalidated.
    static int PeekPduHead(CRtMessageBlock& aBlock, CBrenSvrPduBase& aHead);

    // Creates the object of the block's type word and decodes it. RT_OK with `aPdu` holding one
    // reference for the caller; otherwise `aPdu` is null: BREN_SVR_PDU_UNKNOWN for an unknown type
    // word, RT_ERROR_OUT_OF_MEMORY when no object could be made, or the decoding's failure.
    static int DecodePdu(CRtMessageBlock& aBlock, CBrenSvrPduBase*& aPdu);

protected:
    // The values of the absent destination and data flag of the compact headers.
    void ImplyAbsentFields();

    CBrenSID m_srcID;
    CBrenSID m_dstID;
    unsigned int m_dataFlag;
    DATA_Priority m_priority;
};

#endif
