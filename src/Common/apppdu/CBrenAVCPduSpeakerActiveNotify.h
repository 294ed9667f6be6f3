#ifndef CBREN_AVC_PDU_SPEAKER_ACTIVE_NOTIFY_H
#define CBREN_AVC_PDU_SPEAKER_ACTIVE_NOTIFY_H

#include <vector>

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CActiveUserInfo.h"
#include "Common/apppdu/CBrenAVCPduBase.h"
#include "Common/apppdu/MICROPHONE_PRIVILEGE_INFO.h"

// Type 11: the active speakers, each a user value and a flag. A sender's PDU borrows its list
// (which must outlive Encode); a decoded PDU owns an array of the entries.
class CBrenAVCPduSpeakerActiveNotify : public CBrenAVCPduBase {
public:
    CBrenAVCPduSpeakerActiveNotify();
    CBrenAVCPduSpeakerActiveNotify(const CBrenSID& src, const CBrenSID& destination,
                                   std::vector<MICROPHONE_PRIVILEGE_INFO*>* activeList);
    ~CBrenAVCPduSpeakerActiveNotify() override;

    CBrenAVCPduSpeakerActiveNotify(const CBrenAVCPduSpeakerActiveNotify&) = delete;
    CBrenAVCPduSpeakerActiveNotify& operator=(const CBrenAVCPduSpeakerActiveNotify&) = delete;

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 35 + 8u * m_byActiveNum; }

    const CBrenSID& GetSrcID() const { return m_SrcId; }
    const CBrenSID& GetDestID() const { return m_DestId; }
    unsigned char GetActiveNum() const { return m_byActiveNum; }
    // Copies entry `index` of a decoded PDU; RT_ERROR_FAILURE when there is no such entry.
    int GetActiveUserInfo(CActiveUserInfo& info, unsigned char index) const;

private:
    void FreeActiveInfo();

    CBrenSID m_SrcId;
    CBrenSID m_DestId;
    unsigned char m_byActiveNum;
    std::vector<MICROPHONE_PRIVILEGE_INFO*>* m_pActiveList;
    CActiveUserInfo* m_pAcitveInfo;
    bool m_bOwnActiveInfo;
};

#endif
