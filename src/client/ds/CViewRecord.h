#ifndef CLIENT_DS_CVIEWRECORD_H
#define CLIENT_DS_CVIEWRECORD_H

#include "client/ds/BrenDsRecords.h"

// Pairs a document and a view index with its own copy of an image buffer. GUI thread only.
class CViewRecord {
public:
    CViewRecord(int nDocType, int nDocID, int nViewIndex, const bvkconf::BrenBuffer* buffer);
    ~CViewRecord();
    CViewRecord(const CViewRecord&) = delete;
    CViewRecord& operator=(const CViewRecord&) = delete;

    // Compares the document id only.
    bool IsMeByDocID(int, int nDocID) const { return m_nDocID == nDocID; }
    bool IsMeByViewIndex(int nViewIndex) const { return m_nViewIndex == nViewIndex; }
    int GetDocID() const { return m_nDocID; }
    int GetDocType() const { return m_nDocType; }
    void SetImageData(const bvkconf::BrenBuffer* buffer);
    const bvkconf::BrenBuffer& GetImageData() const { return m_image; }

private:
    int m_nDocType;
    int m_nViewIndex;
    int m_nDocID;
    bvkconf::BrenBuffer m_image;
};

#endif
