#include "Common/BrenSessionCommon/CUserDataInfo.h"

#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"

namespace {

// The size of the value that the pair's pointer stands for, 0 for a key without a form.
unsigned ValueSize(const tagUserInfoPair& aPair) {
    switch (aPair.m_byKey) {
        case CUserDataInfo::KEY_H323_INVITE_TYPE:
            return 1;
        case CUserDataInfo::KEY_HARDWARE_NET_BANDWIDTH:
        case CUserDataInfo::KEY_HARDWARE_RESOLUTION:
        case CUserDataInfo::KEY_HARDWARE_AUDIO_CODEC:
        case CUserDataInfo::KEY_HARDWARE_VIDEO_CODEC:
            return 2;
        case CUserDataInfo::KEY_COURSE_NUM:
            return 4;
        case CUserDataInfo::KEY_TEXT:
        case CUserDataInfo::KEY_PSTN_PHONE_NUMBER:
            return CRtByteStreamIntel::StringStreamLength(
                *static_cast<const CRtString*>(aPair.m_pValue));
        default:
            return 0;
    }
}

void WriteValue(CRtByteStreamIntel& aStream, const tagUserInfoPair& aPair) {
    switch (aPair.m_byKey) {
        case CUserDataInfo::KEY_H323_INVITE_TYPE:
            aStream << *static_cast<const unsigned char*>(aPair.m_pValue);
            break;
        case CUserDataInfo::KEY_COURSE_NUM:
            aStream << *static_cast<const unsigned int*>(aPair.m_pValue);
            break;
        case CUserDataInfo::KEY_TEXT:
        case CUserDataInfo::KEY_PSTN_PHONE_NUMBER:
            aStream << *static_cast<const CRtString*>(aPair.m_pValue);
            break;
        default:
            aStream << *static_cast<const unsigned short*>(aPair.m_pValue);
            break;
    }
}

}  // namespace

int CUserDataInfo::ConvertDataToString(const CRtString& aExisting, const tagUserInfoPair& aPair,
                                       CRtString& aOut) {
    if (!aPair.m_pValue || aPair.m_byKey < KEY_H323_INVITE_TYPE ||
        aPair.m_byKey > KEY_PSTN_PHONE_NUMBER) {
        RT_WARNING_TRACE("CUserDataInfo::ConvertDataToString, no value form, key="
                         << static_cast<unsigned>(aPair.m_byKey));
        return RT_ERROR_INVALID_ARG;
    }
    unsigned short count = 0;
    if (!aExisting.empty()) {
        CRtMessageBlock existing(static_cast<unsigned>(aExisting.length()), aExisting.data(), 0,
                                 static_cast<unsigned>(aExisting.length()));
        unsigned char bytes[2];
        int rv = existing.Read(bytes, sizeof(bytes));
        if (RT_FAILED(rv)) return rv;
        count = static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
    }
    unsigned valueSize = ValueSize(aPair);
    size_t newLength = (aExisting.empty() ? 2 : aExisting.length()) + 3 + valueSize;
    if (count == 0xFFFF || newLength > CRtByteStreamIntel::MAX_STRING_LENGTH) {
        RT_WARNING_TRACE("CUserDataInfo::ConvertDataToString, no room for the pair, count="
                         << count << ",len=" << static_cast<unsigned>(newLength));
        return RT_ERROR_INVALID_ARG;
    }

    CRtMessageBlock block(static_cast<unsigned>(aExisting.length() + valueSize + 6));
    CRtByteStreamIntel stream(block);
    stream << static_cast<unsigned short>(count + 1);
    if (aExisting.length() > 2)
        stream.Write(aExisting.data() + 2, static_cast<unsigned>(aExisting.length() - 2));
    stream << static_cast<unsigned short>(valueSize) << aPair.m_byKey;
    WriteValue(stream, aPair);
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    aOut = block.FlattenChained();
    return RT_OK;
}

int CUserDataInfo::Decode() {
    m_pairs.clear();
    m_wCount = 0;
    if (m_strData.empty()) return RT_OK;
    CRtMessageBlock block(static_cast<unsigned>(m_strData.length()), m_strData.data(), 0,
                          static_cast<unsigned>(m_strData.length()));
    CRtByteStreamIntel stream(block);
    stream >> m_wCount;
    if (!stream.IsGood()) return RT_ERROR_PARTIAL_DATA;
    for (unsigned i = 0; i < m_wCount; ++i) {
        unsigned short length = 0;
        Pair pair;
        pair.m_byKey = 0;
        stream >> length >> pair.m_byKey;
        // The buffer is made only for bytes that are really there.
        if (!stream.IsGood() || length > block.GetChainedLength()) return RT_ERROR_PARTIAL_DATA;
        pair.m_value.resize(length);
        if (length > 0) stream.Read(pair.m_value.data(), length);
        m_pairs.push_back(std::move(pair));
    }
    return RT_OK;
}

tagUserInfoPair CUserDataInfo::ToTag(const Pair& aPair) {
    tagUserInfoPair tag;
    tag.m_byKey = aPair.m_byKey;
    tag.m_pValue = aPair.m_value.data();
    tag.m_wLength = static_cast<unsigned short>(aPair.m_value.size());
    return tag;
}

int CUserDataInfo::GetPaireType(unsigned char aKey, tagUserInfoPair& aPair) const {
    for (const Pair& pair : m_pairs) {
        if (pair.m_byKey == aKey) {
            aPair = ToTag(pair);
            break;
        }
    }
    return RT_OK;
}

int CUserDataInfo::GetIndexValue(unsigned short aIndex, tagUserInfoPair& aPair) const {
    if (aIndex >= m_pairs.size()) return RT_ERROR_FAILURE;
    aPair = ToTag(m_pairs[aIndex]);
    return RT_OK;
}
