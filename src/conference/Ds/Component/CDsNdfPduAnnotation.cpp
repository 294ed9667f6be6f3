/*
 * Writes and reads the header and length in one order; the NDF bytes stay with the caller.
 */
#include "conference/Ds/Component/CDsNdfPduAnnotation.h"

#include "conference/Ds/CEMArchive.h"

int CDsNdfPduAnnotation::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    ar << m_dwLength;
    return 1;
}

int CDsNdfPduAnnotation::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    ar >> m_dwLength;
    return 1;
}
