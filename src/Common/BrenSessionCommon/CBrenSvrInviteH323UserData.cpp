/*
 * Converts an identifier and a text to the bytes of a string and back, using a temporary message
 * block and a stream in both directions.
 */
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserData.h"

#include "util/h/RtByteStream.h"
#include "util/h/RtMessageBlock.h"

int CBrenSvrInviteH323UserData::Encode(CRtString& aOut) const {
    CRtMessageBlock block(m_id.GetLength() + CRtByteStreamIntel::StringStreamLength(m_text));
    CRtByteStreamIntel stream(block);
    stream << m_id << m_text;
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    // Reached only when both fields were written, so the caller's string keeps its old content on
    // failure.
    aOut = block.FlattenChained();
    return RT_OK;
}

int CBrenSvrInviteH323UserData::Decode(const CRtString& aData) {
    CRtMessageBlock block(static_cast<unsigned>(aData.length()), aData.data(), 0,
                          static_cast<unsigned>(aData.length()));
    CRtByteStreamIntel stream(block);
    stream >> m_id >> m_text;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
