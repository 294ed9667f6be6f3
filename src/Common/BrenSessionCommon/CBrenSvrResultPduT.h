#ifndef CBREN_SVR_RESULT_PDU_T_H
#define CBREN_SVR_RESULT_PDU_T_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "util/h/RtByteStream.h"

// An answer that carries its i32 result and nothing else, without identifiers. The answers of
// this form differ only in their type word.
template <unsigned short Type>
class CBrenSvrResultPduT : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = Type };

    CBrenSvrResultPduT(int aResult = 0)
        : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
          m_result(aResult) {}

    int Encode(CRtMessageBlock& aBlock) const override {
        CBrenSvrPduBase::Encode(aBlock);
        CRtByteStreamIntel stream(aBlock);
        stream << m_result;
        return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
    }
    int Decode(CRtMessageBlock& aBlock) override {
        CBrenSvrPduBase::Decode(aBlock);
        CRtByteStreamIntel stream(aBlock);
        stream >> m_result;
        return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
    }
    unsigned int GetLength() const override { return CBrenSvrPduBase::GetLength() + 4; }

    int GetResult() const { return m_result; }

private:
    int m_result;
};

#endif
