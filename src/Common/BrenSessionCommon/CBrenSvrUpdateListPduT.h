#ifndef CBREN_SVR_UPDATE_LIST_PDU_T_H
#define CBREN_SVR_UPDATE_LIST_PDU_T_H

#include "Common/BrenSessionCommon/BrenAssert.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CBrenSvrRecordArrayT.h"
#include "util/h/RtByteStream.h"

// The body of the update PDUs that carry one record array and nothing else. A sender's array is
// borrowed; a decoded one is owned. Each PDU names its own accessors and the check its decoder
// makes, so that a refused count and a failed allocation keep that PDU's own log line.
template <class RecordType>
class CBrenSvrUpdateListPduT : public CBrenSvrPduBase {
public:
    // The shortest wire length of one record, and the fixed line and expression of the
    // assertion when memory for the records is short.
    struct DecodeCheck {
        unsigned minRecordLength;
        int line;
        const char* expression;
    };

    int Encode(CRtMessageBlock& aBlock) const override {
        CBrenSvrPduBase::Encode(aBlock);
        CRtByteStreamIntel stream(aBlock);
        if (RT_FAILED(m_records.Encode(stream, aBlock))) return RT_ERROR_FAILURE;
        return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
    }

    int Decode(CRtMessageBlock& aBlock) override {
        CBrenSvrPduBase::Decode(aBlock);
        CRtByteStreamIntel stream(aBlock);
        int rv = m_records.Decode(stream, aBlock, m_check.minRecordLength, BREN_MODULE_SVR_PDU,
                                  m_check.line, m_check.expression);
        if (RT_FAILED(rv)) return rv;
        return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
    }

    unsigned int GetLength() const override {
        return CBrenSvrPduBase::GetLength() + m_records.GetLength();
    }

protected:
    CBrenSvrUpdateListPduT(unsigned short aType, const DecodeCheck& aCheck, const CBrenSID& aSrc,
                           const CBrenSID& aDst, unsigned short aCount, const RecordType* aRecords)
        : CBrenSvrPduBase(aType, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
          m_check(aCheck),
          m_records(aCount, aRecords) {}

    unsigned short GetRecordCount() const { return m_records.GetCount(); }
    // Null when there are no records.
    const RecordType* GetRecords() const { return m_records.Get(); }

private:
    DecodeCheck m_check;
    CBrenSvrRecordArrayT<RecordType> m_records;
};

#endif
