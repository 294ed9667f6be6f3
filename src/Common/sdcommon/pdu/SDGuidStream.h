#ifndef SD_GUID_STREAM_H
#define SD_GUID_STREAM_H

#include "h/sharedata/SDTypes.h"
#include "util/h/RtByteStream.h"

// A file identifier on the wire and on disk: its three numbers little-endian, then its last
// eight bytes as they are; 16 bytes in all. A short read leaves the stream failed.
inline CRtByteStreamIntel& operator<<(CRtByteStreamIntel& aStream, const _GUID& aId) {
    aStream << static_cast<unsigned int>(aId.Data1) << static_cast<unsigned short>(aId.Data2)
            << static_cast<unsigned short>(aId.Data3);
    return aStream.Write(aId.Data4, sizeof(aId.Data4));
}

inline CRtByteStreamIntel& operator>>(CRtByteStreamIntel& aStream, _GUID& aId) {
    unsigned int data1 = 0;
    unsigned short data2 = 0;
    unsigned short data3 = 0;
    aStream >> data1 >> data2 >> data3;
    aStream.Read(aId.Data4, sizeof(aId.Data4));
    aId.Data1 = data1;
    aId.Data2 = data2;
    aId.Data3 = data3;
    return aStream;
}

#endif
