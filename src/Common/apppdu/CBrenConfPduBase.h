#ifndef CBREN_CONF_PDU_BASE_H
#define CBREN_CONF_PDU_BASE_H

#include "util/h/RtMessageBlock.h"
#include "util/h/RtReferenceControl.h"

// Root of the conference application PDUs that participants exchange inside conference
// application data: one type byte (11 to 18), then the fields of the type. Encode, Decode and
// GetLength are not virtual: callers use them on the concrete class. Used by one thread at a
// time.
class CBrenConfPduBase : public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    CBrenConfPduBase();
    ~CBrenConfPduBase() override;

    // Writes the type byte; RT_OK, or RT_ERROR_FAILURE when the block had no room.
    int Encode(CRtMessageBlock& block) const;
    // Reads the type byte; RT_OK, or RT_ERROR_FAILURE when there was none.
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 1; }
    unsigned char GetType() const { return m_byType; }

    // Decodes one PDU. RT_OK with the new object, RT_OK and no object for an unknown type, or the
    // decoding's failure and no object. The object carries one reference for the caller, who
    // deletes it or releases that reference.
    static int DecodePdu(CRtMessageBlock& block, CBrenConfPduBase*& pdu);

protected:
    explicit CBrenConfPduBase(unsigned char type);

private:
    unsigned char m_byType;
};

#endif
