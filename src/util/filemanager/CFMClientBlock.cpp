/*
 * Keeps the table of nodes that own a client block and decides how a request for the block is
 * answered.
 */
#include "util/filemanager/CFMClientBlock.h"

#include "util/h/RtDebug.h"
#include "util/h/RtUtilities.h"

void CFMClientBlock::SetOwner(ISDUser* aNode, int aOwn) {
    long long start = GetTickCountEx();
    if (aOwn)
        m_pubOwners.AddItem(aNode);
    else
        m_pubOwners.DelItem(aNode);
    RT_INFO_TRACE_THIS("CFMClientBlock::SetOwner, block="
                       << GetBlockID() << ",address=" << m_pubOwners.Size()
                       << ",owner=" << aNode->GetNodeID() << (aOwn ? " own" : " noown"));
    s_timeSetOwner += static_cast<unsigned int>(GetTickCountEx() - start);
}

// A complete block is sent even if its bytes have left memory: IsComplete compares lengths and
// ignores the buffer.
int CFMClientBlock::GetRetrieveType(const tagFMRetrieve& aRetrieve) {
    if (IsComplete()) return FM_RETRIEVE_SEND;
    return CanReDirect(aRetrieve.m_userNode.Get()) ? FM_RETRIEVE_REDIRECT : FM_RETRIEVE_FAIL;
}
