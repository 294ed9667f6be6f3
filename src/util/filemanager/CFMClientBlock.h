#ifndef CFM_CLIENT_BLOCK_H
#define CFM_CLIENT_BLOCK_H

#include "util/filemanager/CFMBlock.h"

// A block in the client role: one owner table, and the data sent or the pull refused.
class CFMClientBlock : public CFMBlock {
public:
    CFMClientBlock(CFMFile* aFile, unsigned int aBlockID) : CFMBlock(aFile, aBlockID) {}

    void SetOwner(ISDUser* aNode, int aOwn) override;
    int HasOwner() const override { return m_pubOwners.Size() != 0; }
    ISDUser* GetOwner() const override { return GetaRandomOwner(m_pubOwners); }
    int GetRetrieveType(const tagFMRetrieve& aRetrieve) override;
};

#endif
