/*
 * Serialises a page action with its ids, dimensions and depends data, logging odd lengths and
 * failures on the way. A wrong description length for a new page is only logged, in both
 * directions; the result depends on whether the bytes fitted or were there. Clone produces a copy
 * that can outlive the original.
 */
#include "Common/apppdu/CDsPduPDPageV25.h"

#include <cstring>
#include <new>

#include "conference/Ds/CEMArchive.h"
#include "util/h/RtDebug.h"

namespace {
const unsigned short kType = 41;
// Length of the page description a new page carries.
const unsigned kPageDescriptionLength = 24;
// Offset of the u32 the description's log line shows.
const unsigned kCountOffset = 16;
}  // namespace

// Delegating gives even an empty object type 41 and the current version.
CDsPduPDPageV25::CDsPduPDPageV25() : CDsPduPDPageV25(0, 0, 0, 0, 0, 0, 0) {}

CDsPduPDPageV25::CDsPduPDPageV25(unsigned char action, unsigned int pageId, unsigned int blockId,
                                 unsigned int documentId, unsigned int pageWidth,
                                 unsigned int pageHeight, unsigned int valueA)
    : CDsPduBase(kType, kVersion),
      m_byAction(action),
      m_dwPageID(pageId),
      m_dwBlockID(blockId),
      m_dwDocumentID(documentId),
      m_dwPageWidth(pageWidth),
      m_dwPageHeight(pageHeight),
      m_dwPageDataSize(0),
      m_dwPptBlockID(0),
      m_dwValueC(0),
      m_dwValueA(valueA) {}

void CDsPduPDPageV25::SetDependsDataInfo(unsigned char* data, unsigned int length, int copy) {
    // The u32 occupies bytes 16 to 19, so at least 20 bytes are needed before it can be read.
    if (m_byAction == 1 && data && length >= kCountOffset + 4) {
        unsigned int count = 0;
        // Copying the bytes avoids an unaligned read, since `data` can start at any address.
        memcpy(&count, data + kCountOffset, sizeof(count));
        RT_INFO_TRACE_THIS("SetDependsDataInfo, Length = " << length << ", Count = " << count);
    }
    m_DependsData.Set(data, length, copy);
}

int CDsPduPDPageV25::SerializeToArchive(CEMArchive& ar) {
    unsigned length = m_DependsData.GetLength();
    // A page with 20 bytes is logged and still sent. A normal new page takes 72 bytes: 7 of
    // header, 37 of fields, 4 of length and 24 of description.
    if (m_byAction == 1 && length != kPageDescriptionLength) {
        RT_ERROR_TRACE_THIS("CDsPduPDPageV25::SerializeToArchive, lenght: " << length);
    }
    WriteHeader(ar);
    ar << m_byAction << m_dwPageID << m_dwBlockID << m_dwDocumentID << m_dwPageWidth
       << m_dwPageHeight << m_dwPageDataSize << m_dwPptBlockID << m_dwValueC << m_dwValueA;
    unsigned written = m_DependsData.Write(ar);
    // An empty block gives 0 for both and logs nothing. The failure itself is returned through
    // WriteOutcome.
    if (written < length) {
        RT_ERROR_TRACE_THIS("CDsPduPDPageV25::SerializeToArchive, Write Error: " << written);
    }
    return WriteOutcome(ar);
}

int CDsPduPDPageV25::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    ar >> m_byAction >> m_dwPageID >> m_dwBlockID >> m_dwDocumentID >> m_dwPageWidth >>
        m_dwPageHeight >> m_dwPageDataSize >> m_dwPptBlockID >> m_dwValueC >> m_dwValueA;
    unsigned available = 0;
    // A refused read has already stored the number of bytes left, so the log line below shows that
    // number and not the length asked for.
    bool accepted = m_DependsData.Read(ar, true, &available);
    if (!accepted) {
        RT_ERROR_TRACE_THIS("CDsPduPDPageV25::SerializeFromArchive, Read error: " << available);
    }
    unsigned length = m_DependsData.GetLength();
    // Checked only after an accepted read, because a refused one leaves the previous block and its
    // length in place.
    if (accepted && m_byAction == 1 && length != kPageDescriptionLength) {
        RT_ERROR_TRACE_THIS("CDsPduPDPageV25::SerializeFromArchive, lenght: " << length);
    }
    return ReadOutcome(ar, accepted);
}

CDsPduPDPageV25* CDsPduPDPageV25::Clone() {
    CDsPduPDPageV25* clone = new (std::nothrow) CDsPduPDPageV25();
    if (!clone) return nullptr;
    clone->CopyHeader(*this);
    clone->m_byAction = m_byAction;
    clone->m_dwPageID = m_dwPageID;
    clone->m_dwBlockID = m_dwBlockID;
    clone->m_dwDocumentID = m_dwDocumentID;
    clone->m_dwPageWidth = m_dwPageWidth;
    clone->m_dwPageHeight = m_dwPageHeight;
    clone->m_dwPageDataSize = m_dwPageDataSize;
    clone->m_dwPptBlockID = m_dwPptBlockID;
    clone->m_dwValueC = m_dwValueC;
    clone->m_dwValueA = m_dwValueA;
    // A deep copy, unlike the document PDU's clone. If its allocation fails, the clone is still
    // returned but without depends data.
    clone->m_DependsData.Set(m_DependsData.GetData(), m_DependsData.GetLength(), 1);
    return clone;
}
