#ifndef CBREN_AVC_PDU_BASE_H
#define CBREN_AVC_PDU_BASE_H

#include "util/h/RtMessageBlock.h"
#include "util/h/RtReferenceControl.h"

// Root of the audio and video application PDUs: one type byte, then the fields of the type.
// Encode, Decode and GetLength are not virtual: callers use them on the concrete class. A PDU
// object is used by one thread at a time.
class CBrenAVCPduBase : public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    CBrenAVCPduBase();
    ~CBrenAVCPduBase() override;

    // Writes the type byte; RT_OK, or RT_ERROR_FAILURE when the block had no room.
    int Encode(CRtMessageBlock& block);
    // Reads the type byte; a block without one leaves the type as it was.
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 1; }
    unsigned char GetType() const { return m_byType; }

    // Decodes one PDU from the block's unread bytes. On RT_OK `pdu` is the new object, or null for
    // a type without a class (whose bytes stay unread). On a failure `pdu` may hold the partly
    // decoded object. Whatever `pdu` holds carries one reference for the caller, who deletes it
    // or releases that reference.
    static int DecodePDU(CRtMessageBlock& block, CBrenAVCPduBase*& pdu);

protected:
    explicit CBrenAVCPduBase(unsigned char type);

private:
    unsigned char m_byType;
};

#endif
