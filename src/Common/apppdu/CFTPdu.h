#ifndef CFT_PDU_H
#define CFT_PDU_H

#include "util/h/RtByteStream.h"
#include "util/h/RtReferenceControl.h"

// The file type of a file search.
enum FT_FILE_TYPE : unsigned short {
    FT_TYPE_UPLOAD = 8193,
    FT_TYPE_DOWNLOAD = 8194,
};

// Root of the file-transfer PDUs: a u16 type from 4097 to 4102, then the fields of the type.
// The streaming operations return 1 whatever happens; the stream's state tells success. Used
// by one thread at a time.
class CFTPdu : public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    ~CFTPdu() override;

    // Reads the fields after the type.
    virtual int StreamFrom(CRtByteStreamIntel& stream) = 0;
    // Writes the type and the fields.
    virtual int StreamTo(CRtByteStreamIntel& stream) = 0;
    virtual unsigned GetStreamLength() = 0;
    virtual unsigned short GetPduType() = 0;

    // The PDU the block holds, holding one reference for the caller, or null (logged) for an
    // unknown type or data that ends early. Bytes after the last field are ignored.
    static CFTPdu* StreamFrom(CRtMessageBlock& block);
    // Reads the u16 type; 4096 (logged) when the stream had none.
    static unsigned short GetPduType(CRtByteStreamIntel& stream);

protected:
    CFTPdu();
};

#endif
