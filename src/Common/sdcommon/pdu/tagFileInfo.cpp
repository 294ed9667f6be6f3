#include "Common/sdcommon/pdu/tagFileInfo.h"

#include <cstring>

#include "Common/sdcommon/pdu/SDGuidStream.h"
#include "util/h/RtByteStream.h"

tagFileInfo::tagFileInfo() : fileHandle(0), flag(0), blockBeg(0), blockNum(0) {
    memset(&fileID, 0, sizeof(fileID));
}

void tagFileInfo::AddAttribute(FFLAG aFlag) { flag |= aFlag; }

unsigned int tagFileInfo::GetLength() const {
    return 34 + static_cast<unsigned int>(fileName.length());
}

int tagFileInfo::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << fileHandle << fileID << fileName << flag << blockBeg << blockNum;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int tagFileInfo::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    stream >> fileHandle >> fileID >> fileName >> flag >> blockBeg >> blockNum;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
