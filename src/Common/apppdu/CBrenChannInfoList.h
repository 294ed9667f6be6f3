#ifndef CBREN_CHANN_INFO_LIST_H
#define CBREN_CHANN_INFO_LIST_H

#include "Common/apppdu/CBrenChannInfo.h"

// The channel entries of the channel request and response: the sender's array, borrowed, or
// the array a decoding made, owned.
class CBrenChannInfoList {
public:
    CBrenChannInfoList();
    CBrenChannInfoList(CBrenChannInfo* entries, unsigned short count);
    ~CBrenChannInfoList();

    CBrenChannInfoList(const CBrenChannInfoList&) = delete;
    CBrenChannInfoList& operator=(const CBrenChannInfoList&) = delete;

    unsigned short GetCount() const { return m_wCount; }
    // Copies entry `index`; RT_ERROR_FAILURE when there is none.
    int Get(unsigned short index, CBrenChannInfo& entry) const;

    // Writes every entry; RT_ERROR_FAILURE when one was not written whole.
    int Encode(CRtMessageBlock& block) const;
    // Reads `count` entries into a new owned array. A count the data cannot hold is refused
    // with RT_ERROR_FAILURE before anything is allocated; RT_ERROR_OUT_OF_MEMORY, with the
    // assertion of `assertLine`, when the array cannot be had.
    int Decode(CRtMessageBlock& block, unsigned short count, unsigned assertLine);

private:
    void Free();

    CBrenChannInfo* m_ChannInfo;
    unsigned short m_wCount;
    bool m_bOwned;
};

#endif
