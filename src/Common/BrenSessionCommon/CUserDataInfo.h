#ifndef CUSER_DATA_INFO_H
#define CUSER_DATA_INFO_H

#include <vector>

#include "Common/BrenSessionCommon/tagUserInfoPair.h"
#include "util/h/RtString.h"

// The key and value pairs packed into the user-data string of a conference description or a
// roster entry: a u16 count, then per pair a u16 value length, a u8 key and the value. An empty
// string holds no pairs. ConvertDataToString appends a pair; an instance splits a string.
class CUserDataInfo {
public:
    enum {
        KEY_H323_INVITE_TYPE = 1,
        KEY_HARDWARE_NET_BANDWIDTH = 2,
        KEY_HARDWARE_RESOLUTION = 3,
        KEY_HARDWARE_AUDIO_CODEC = 4,
        KEY_HARDWARE_VIDEO_CODEC = 5,
        KEY_TEXT = 6,
        KEY_COURSE_NUM = 7,
        KEY_PSTN_PHONE_NUMBER = 8,
    };

    CUserDataInfo() : m_wCount(0) {}
    explicit CUserDataInfo(const CRtString& aData) : m_wCount(0), m_strData(aData) {}
    virtual ~CUserDataInfo() {}

    CUserDataInfo(const CUserDataInfo&) = delete;
    CUserDataInfo& operator=(const CUserDataInfo&) = delete;

    // Appends the pair to `aExisting` into `aOut` (which may be `aExisting`). Fails with the
    // block's short-data code when the existing string cannot hold its count, and refuses
    // (RT_ERROR_INVALID_ARG) a key without a value form or an append that would outgrow a record's
    // string.
    static int ConvertDataToString(const CRtString& aExisting, const tagUserInfoPair& aPair,
                                   CRtString& aOut);

    // RT_OK, or RT_ERROR_PARTIAL_DATA at the first pair that the string does not hold whole; the
    // pairs before it stay available.
    int Decode();
    // RT_OK whether or not a pair with the key was found; `aPair` changes only when one was.
    int GetPaireType(unsigned char aKey, tagUserInfoPair& aPair) const;
    int GetIndexValue(unsigned short aIndex, tagUserInfoPair& aPair) const;

    unsigned short GetCount() const { return m_wCount; }

private:
    struct Pair {
        unsigned char m_byKey;
        std::vector<unsigned char> m_value;
    };

    static tagUserInfoPair ToTag(const Pair& aPair);

    unsigned short m_wCount;
    CRtString m_strData;
    std::vector<Pair> m_pairs;
};

#endif
