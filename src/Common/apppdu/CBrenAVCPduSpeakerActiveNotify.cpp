/*
 * Writes and reads a list of speaker entries behind two ids and a one-byte count. The entries come
 * from one of two places: a list borrowed from the caller, or an array that Decode allocates.
 * Encode prefers the list and falls back to the array, so a decoded PDU can be encoded again.
 * Decode drops both sources before it fills a new array, and GetActiveUserInfo reads that array
 * alone.
 */
#include "Common/apppdu/CBrenAVCPduSpeakerActiveNotify.h"

#include <new>

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 11;
// Bytes of one entry on the wire: the u32 user value and the i32 flag.
const unsigned kEntryLength = 8;
}  // namespace

CBrenAVCPduSpeakerActiveNotify::CBrenAVCPduSpeakerActiveNotify()
    : CBrenAVCPduBase(kType),
      m_SrcId(0),
      m_DestId(0),
      m_byActiveNum(0),
      m_pActiveList(nullptr),
      m_pAcitveInfo(nullptr),
      m_bOwnActiveInfo(false) {}

CBrenAVCPduSpeakerActiveNotify::CBrenAVCPduSpeakerActiveNotify(
    const CBrenSID& src, const CBrenSID& destination,
    std::vector<MICROPHONE_PRIVILEGE_INFO*>* activeList)
    : CBrenAVCPduBase(kType),
      m_SrcId(src),
      m_DestId(destination),
      m_byActiveNum(activeList ? static_cast<unsigned char>(activeList->size()) : 0),
      m_pActiveList(activeList),
      m_pAcitveInfo(nullptr),
      m_bOwnActiveInfo(false) {}

CBrenAVCPduSpeakerActiveNotify::~CBrenAVCPduSpeakerActiveNotify() { FreeActiveInfo(); }

// Clearing the pointer and the flag lets Decode and later the destructor both call this without
// deleting one array twice.
void CBrenAVCPduSpeakerActiveNotify::FreeActiveInfo() {
    if (m_bOwnActiveInfo) delete[] m_pAcitveInfo;
    m_pAcitveInfo = nullptr;
    m_bOwnActiveInfo = false;
}

int CBrenAVCPduSpeakerActiveNotify::Encode(CRtMessageBlock& block) {
    // The borrowed list may have changed since construction; its size now is what goes out.
    if (m_pActiveList) m_byActiveNum = static_cast<unsigned char>(m_pActiveList->size());
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_SrcId << m_DestId << m_byActiveNum;
    for (unsigned i = 0; i < m_byActiveNum; ++i) {
        unsigned int user = 0;
        int flag = 0;
        if (m_pActiveList) {
            const MICROPHONE_PRIVILEGE_INFO* info = (*m_pActiveList)[i];
            // A null entry still goes out, as user 0 and flag 0, because the count already written
            // promises the reader that many entries.
            user = info ? info->dwUserID : 0;
            flag = info && info->bPrivilege ? 1 : 0;
        } else if (m_pAcitveInfo) {
            user = m_pAcitveInfo[i].m_dwUserID;
            flag = static_cast<int>(m_pAcitveInfo[i].m_dwFlag);
        }
        os << user << flag;
    }
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// Reading starts at the source id, so the type byte must have been consumed beforehand.
int CBrenAVCPduSpeakerActiveNotify::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_SrcId);
    CAppPduCodec::DecodeSid(block, is, m_DestId);
    is >> m_byActiveNum;
    m_pActiveList = nullptr;
    FreeActiveInfo();
    if (!is.IsGood() || !m_byActiveNum) return CAppPduCodec::Result(is);
    // Entries the data cannot hold are refused before anything is allocated for them.
    if (block.GetChainedLength() < kEntryLength * m_byActiveNum) {
        m_byActiveNum = 0;
        return RT_ERROR_FAILURE;
    }
    m_pAcitveInfo = new (std::nothrow) CActiveUserInfo[m_byActiveNum];
    if (!m_pAcitveInfo) m_byActiveNum = 0;
    RT_ASSERTE_RETURN(m_pAcitveInfo, RT_ERROR_OUT_OF_MEMORY);
    m_bOwnActiveInfo = true;
    for (unsigned i = 0; i < m_byActiveNum; ++i) {
        is >> m_pAcitveInfo[i].m_dwUserID >> m_pAcitveInfo[i].m_dwFlag;
    }
    return CAppPduCodec::Result(is);
}

int CBrenAVCPduSpeakerActiveNotify::GetActiveUserInfo(CActiveUserInfo& info,
                                                      unsigned char index) const {
    // A sender's PDU has no array, so this fails there even when GetActiveNum is above 0.
    if (!m_pAcitveInfo || index >= m_byActiveNum) return RT_ERROR_FAILURE;
    info = m_pAcitveInfo[index];
    return RT_OK;
}
