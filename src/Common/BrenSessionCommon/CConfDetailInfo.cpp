#include "Common/BrenSessionCommon/CConfDetailInfo.h"

#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"

namespace {
// The shortest resource on the wire: type, empty name, number, owner id, second value.
const unsigned int kMinResourceLength = 15;
}  // namespace

CConfDetailInfo::CConfDetailInfo()
    : m_joinBefore(0),
      m_maxAttendee(0),
      m_startTime(0),
      m_duration(0),
      m_serviceType(0),
      m_siteID(0) {}

void CConfDetailInfo::InitMember() {
    m_joinBefore = 0;
    m_maxAttendee = 0;
    m_startTime = 0;
    m_duration = 0;
    m_serviceType = 0;
    m_resources.clear();
}

const CBrenResource* CConfDetailInfo::GetResources() const {
    return m_resources.empty() ? nullptr : m_resources.data();
}

void CConfDetailInfo::SetResources(unsigned int aCount, const CBrenResource* aResources) {
    if (aResources)
        m_resources.assign(aResources, aResources + aCount);
    else
        m_resources.clear();
}

int CConfDetailInfo::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << m_confID << m_clusterID << m_confName << m_confPassword << m_joinBefore
           << m_maxAttendee << m_startTime << m_duration << m_serviceType << m_extendData
           << m_areaCode << m_userData << m_mainConfID << m_siteID << GetResourceCount();
    for (const CBrenResource& resource : m_resources) resource.Encode(aBlock);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CConfDetailInfo::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    unsigned int count = 0;
    stream >> m_confID >> m_clusterID >> m_confName >> m_confPassword >> m_joinBefore >>
        m_maxAttendee >> m_startTime >> m_duration >> m_serviceType >> m_extendData >> m_areaCode >>
        m_userData >> m_mainConfID >> m_siteID >> count;
    m_resources.clear();
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    if (count > aBlock.GetChainedLength() / kMinResourceLength) {
        RT_WARNING_TRACE_THIS("CConfDetailInfo::Decode, resource count beyond the data, count="
                              << count << ",len=" << aBlock.GetChainedLength());
        return RT_ERROR_FAILURE;
    }
    m_resources.resize(count);
    for (CBrenResource& resource : m_resources) resource.Decode(aBlock);
    return RT_OK;
}

unsigned int CConfDetailInfo::GetLength() const {
    const CRtString* texts[] = {&m_confID,     &m_clusterID, &m_confName, &m_confPassword,
                                &m_extendData, &m_areaCode,  &m_userData, &m_mainConfID};
    unsigned int length = 26;
    for (const CRtString* text : texts) length += CRtByteStreamIntel::StringStreamLength(*text);
    for (const CBrenResource& resource : m_resources) length += resource.GetLength();
    return length;
}
