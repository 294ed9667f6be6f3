#ifndef CBREN_UPDATE_RECORD_T_H
#define CBREN_UPDATE_RECORD_T_H

#include "Common/BrenSessionCommon/CBrenUpdateAction.h"
#include "util/h/RtMessageBlock.h"

// A record with the action to apply to it: the record in its own form, then the action byte.
// The record's own result is not combined: short data shows through the action byte.
template <class RecordType>
class CBrenUpdateRecordT {
public:
    CBrenUpdateRecordT() : m_action(UPDATE_TYPE_NONE) {}
    CBrenUpdateRecordT(CUpdateType aAction, const RecordType& aRecord)
        : m_record(aRecord), m_action(aAction) {}

    int Encode(CRtMessageBlock& aBlock) const {
        m_record.Encode(aBlock);
        return CBrenUpdateAction::Write(aBlock, m_action);
    }
    int Decode(CRtMessageBlock& aBlock) {
        m_record.Decode(aBlock);
        return CBrenUpdateAction::Read(aBlock, m_action);
    }
    unsigned int GetLength() const { return m_record.GetLength() + 1; }

    RecordType m_record;
    CUpdateType m_action;
};

#endif
