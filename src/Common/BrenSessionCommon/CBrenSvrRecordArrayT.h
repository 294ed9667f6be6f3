#ifndef CBREN_SVR_RECORD_ARRAY_T_H
#define CBREN_SVR_RECORD_ARRAY_T_H

#include <memory>
#include <new>

#include "Common/BrenSessionCommon/BrenAssert.h"
#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"

// The record array of a list PDU: a u16 count, then the records in their own forms. A sender's
// array is borrowed (it must outlive the encoding); a decoded array belongs to the PDU. The data
// may run short inside the last record (that record keeps what its own decoder left in it), but a
// count whose records before the last cannot fit in the remaining bytes, at the records' shortest
// wire length, is refused before anything is allocated for it: at most one record more than the
// bytes can back.
template <class RecordType>
class CBrenSvrRecordArrayT {
public:
    CBrenSvrRecordArrayT() : m_count(0), m_pRecords(nullptr) {}
    CBrenSvrRecordArrayT(unsigned short aCount, const RecordType* aRecords)
        : m_count(aCount), m_pRecords(aRecords) {}

    CBrenSvrRecordArrayT(const CBrenSvrRecordArrayT&) = delete;
    CBrenSvrRecordArrayT& operator=(const CBrenSvrRecordArrayT&) = delete;

    unsigned short GetCount() const { return m_count; }
    // Null when there are no records.
    const RecordType* Get() const { return m_count ? m_pRecords : nullptr; }

    // The count through the PDU's stream, the records through their own Encode.
    // RT_ERROR_INVALID_ARG for a count without records.
    int Encode(CRtByteStreamIntel& aStream, CRtMessageBlock& aBlock) const {
        RT_ASSERTE_RETURN(m_count == 0 || m_pRecords, RT_ERROR_INVALID_ARG);
        aStream << m_count;
        for (unsigned i = 0; i < m_count; ++i) m_pRecords[i].Encode(aBlock);
        return RT_OK;
    }

    // The count through the PDU's stream, then the records through their own Decode, whose
    // results are not combined. RT_OK also when the stream failed: the PDU tests its stream.
    int Decode(CRtByteStreamIntel& aStream, CRtMessageBlock& aBlock, unsigned aMinRecordLength,
               const char* aModule, int aLine, const char* aExpression) {
        unsigned short count = 0;
        aStream >> count;
        int rv = Allocate(count, aBlock, aMinRecordLength, aModule, aLine, aExpression);
        if (RT_FAILED(rv)) return rv;
        for (unsigned i = 0; i < m_count; ++i) m_pOwned[i].Decode(aBlock);
        return RT_OK;
    }

    // Makes an owned array of `aCount` empty records for the caller to fill. RT_ERROR_FAILURE when
    // the block cannot hold the records before the last, RT_ERROR_OUT_OF_MEMORY (with the module's
    // assertion) when memory is short.
    int Allocate(unsigned short aCount, const CRtMessageBlock& aBlock, unsigned aMinRecordLength,
                 const char* aModule, int aLine, const char* aExpression) {
        m_count = 0;
        m_pRecords = nullptr;
        m_pOwned.reset();
        if (aCount == 0) return RT_OK;
        if (aCount - 1u > aBlock.GetChainedLength() / aMinRecordLength) {
            RT_WARNING_TRACE("CBrenSvrRecordArrayT::Allocate, count beyond the data, count="
                             << aCount << ",len=" << aBlock.GetChainedLength());
            return RT_ERROR_FAILURE;
        }
        m_pOwned.reset(new (std::nothrow) RecordType[aCount]);
        if (!m_pOwned) {
            BrenAssertFailed(aModule, aLine, aExpression);
            return RT_ERROR_OUT_OF_MEMORY;
        }
        m_count = aCount;
        m_pRecords = m_pOwned.get();
        return RT_OK;
    }

    RecordType* GetOwned() { return m_pOwned.get(); }

    // The count and the records' own lengths.
    unsigned int GetLength() const {
        unsigned int length = 2;
        for (unsigned i = 0; m_pRecords && i < m_count; ++i) length += m_pRecords[i].GetLength();
        return length;
    }

private:
    unsigned short m_count;
    const RecordType* m_pRecords;
    std::unique_ptr<RecordType[]> m_pOwned;
};

#endif
