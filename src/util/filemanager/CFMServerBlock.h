#ifndef CFM_SERVER_BLOCK_H
#define CFM_SERVER_BLOCK_H

#include <map>

#include "util/filemanager/CFMBlock.h"

// A block in the server role: its public owners in one table and the others in one table per
// external address, so that a pull can be sent to holders on the puller's own network first.
class CFMServerBlock : public CFMBlock {
public:
    enum { MAX_PUBLIC_OWNERS = 128, MAX_NETWORK_OWNERS = 32 };

    CFMServerBlock(CFMFile* aFile, unsigned int aBlockID) : CFMBlock(aFile, aBlockID) {}
    ~CFMServerBlock() override;

    void SetOwner(ISDUser* aNode, int aOwn) override;
    int HasOwner() const override { return m_pubOwners.Size() != 0 || !m_netOwners.empty(); }
    ISDUser* GetOwner() const override;
    int GetRedirectAddrs(const tagFMRetrieve& aRetrieve, unsigned short& aCount,
                         SDDataAddressItem* aItems) override;
    int GetRetrieveType(const tagFMRetrieve& aRetrieve) override;

private:
    // Each owner line starts with the block and the sizes of its tables.
    CRtString OwnerLogHead() const;

    std::map<unsigned int, SDOwnersType> m_netOwners;
};

#endif
