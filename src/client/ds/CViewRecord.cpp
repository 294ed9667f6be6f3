/*
 * Keeps a private copy of an image buffer beside the document and view it belongs to.
 */
#include "client/ds/CViewRecord.h"

#include <cstring>

CViewRecord::CViewRecord(int nDocType, int nDocID, int nViewIndex,
                         const bvkconf::BrenBuffer* buffer)
    : m_nDocType(nDocType), m_nViewIndex(nViewIndex), m_nDocID(nDocID) {
    SetImageData(buffer);
}

CViewRecord::~CViewRecord() { delete[] m_image.pData; }

void CViewRecord::SetImageData(const bvkconf::BrenBuffer* buffer) {
    delete[] m_image.pData;
    // Reset before the copy, so a null or empty source leaves no pointer to the freed bytes.
    m_image = bvkconf::BrenBuffer();
    if (buffer && buffer->pData && buffer->nLength > 0) {
        m_image.pData = new unsigned char[buffer->nLength];
        std::memcpy(m_image.pData, buffer->pData, static_cast<size_t>(buffer->nLength));
        m_image.nLength = buffer->nLength;
    }
}
