/*
 * Reads the counted lists of the telephone PDUs and measures the phone lists. Both readers append
 * to the caller's list without clearing it.
 */
#include "Common/BrenSessionCommon/CBrenSvrPduList.h"

void CBrenSvrPduList::Read(CRtByteStreamIntel& aStream, std::list<CPhoneInfo>& aList) {
    unsigned short count = 0;
    aStream >> count;
    for (unsigned i = 0; i < count && aStream.IsGood(); ++i) {
        CPhoneInfo phone;
        aStream >> phone;
        if (aStream.IsGood()) aList.push_back(phone);
    }
}

void CBrenSvrPduList::ReadIdentifiers(CRtByteStreamIntel& aStream, CRtMessageBlock& aBlock,
                                      std::list<CBrenSID>& aList) {
    unsigned short count = 0;
    aStream >> count;
    CBrenSID id;
    // Checks the remaining bytes itself, since Decode's result is not used to stop the loop.
    for (unsigned i = 0; i < count && aBlock.GetChainedLength() >= id.GetLength(); ++i) {
        id.Decode(aBlock);
        aList.push_back(id);
    }
}

unsigned int CBrenSvrPduList::GetLength(const std::list<CPhoneInfo>& aList) {
    // Two bytes for the count, which an empty list has as well.
    unsigned int length = 2;
    for (const CPhoneInfo& phone : aList) length += phone.GetLength();
    return length;
}
