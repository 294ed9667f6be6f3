#ifndef CDS_NDF_PDU_ANNOTATION_H
#define CDS_NDF_PDU_ANNOTATION_H

#include "Common/apppdu/CDsPduBase.h"

// The document-sharing PDU (44, or 45 when received) that carries one NDF PDU: the header,
// then the u32 length of the NDF bytes that the sender appends itself.
class CDsNdfPduAnnotation : public CDsPduBase {
public:
    enum { TYPE_NDF_ANNOTATION = 44, TYPE_NDF_ANNOTATION_EX = 45, HEADER_LENGTH = 11 };

    CDsNdfPduAnnotation() : m_dwLength(0) {}
    CDsNdfPduAnnotation(unsigned short type, unsigned length)
        : CDsPduBase(type, kVersion), m_dwLength(length) {}
    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;
    unsigned GetLength() const { return m_dwLength; }

private:
    unsigned m_dwLength;
};

#endif
