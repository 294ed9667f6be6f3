#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"

#include "util/h/RtByteStream.h"

CSDFileInfoUpdate::CSDFileInfoUpdate()
    : CSDPduBase(TYPE_FILE_INFO_UPDATE, CBrenSID(), CBrenSID(), DATA_FLAG_CONTROL) {}

CSDFileInfoUpdate::CSDFileInfoUpdate(const CBrenSID& aSrc, const CBrenSID& aDst,
                                     const std::vector<tagFileInfo>& aInfos)
    : CSDPduBase(TYPE_FILE_INFO_UPDATE, aSrc, aDst, DATA_FLAG_CONTROL), m_infos(aInfos) {}

unsigned int CSDFileInfoUpdate::GetLength() const {
    unsigned int length = FIXED_LENGTH;
    for (const tagFileInfo& info : m_infos) length += info.GetLength();
    return length;
}

int CSDFileInfoUpdate::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned int>(m_infos.size());
    if (header != RT_OK || !stream.IsGood()) return RT_ERROR_FAILURE;
    for (const tagFileInfo& info : m_infos)
        if (info.Encode(aBlock) != RT_OK) return RT_ERROR_FAILURE;
    return RT_OK;
}

int CSDFileInfoUpdate::Decode(CRtMessageBlock& aBlock) {
    m_infos.clear();
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned int count = 0;
    stream >> count;
    if (header != RT_OK || !stream.IsGood()) return RT_ERROR_FAILURE;
    for (unsigned int i = 0; i < count; ++i) {
        tagFileInfo info;
        if (info.Decode(aBlock) != RT_OK) return RT_ERROR_FAILURE;
        m_infos.push_back(info);
    }
    return RT_OK;
}
