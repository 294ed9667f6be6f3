#ifndef C_CLIENT_RETRIEVE_ITEM_H
#define C_CLIENT_RETRIEVE_ITEM_H

#include <list>
#include <memory>

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/sdcommon/CRetrieveItem.h"

// Per file, the pulls this client has under way at the server, counted apart for urgent and
// other retrieves so that neither class can take the server's whole attention.
struct _SvrRequCount {
    static const unsigned char cmax_retrieve_fromserver = 2;

    void Clear() { u = o = 0; }
    // 1 while the server may still be asked for one more pull of that class.
    int IsSvrRequFull(int aUrgent) const {
        return (aUrgent ? u : o) < cmax_retrieve_fromserver ? 1 : 0;
    }

    unsigned char u = 0;  // urgent pulls at the server
    unsigned char o = 0;  // the others
};

// A block the client group wants, with the conference sessions that asked for it. Main
// thread only.
class CClientRetrieveItem : public CRetrieveItem {
public:
    // The limits of a pull, from the moment the member was asked.
    static const unsigned int cmax_urgent_pull_ms = 32768;
    static const unsigned int cmax_pull_ms = 98304;

    // The count is shared with the group's table, so a retrieve that a link still holds after
    // its file was dropped never reaches freed memory.
    CClientRetrieveItem(IFMBlock* aBlock, unsigned int aFileHandle,
                        std::shared_ptr<_SvrRequCount> aCount);
    ~CClientRetrieveItem() override;

    void AddingRetrieve(const CBrenSID& aUserId, SDDataPriority aPriority);
    void SetStatus(BlockStatus aStatus) override;
    void SetCurRetrieve(CSDUser* aUser) override;
    int IsTimeOut() override;

    int IsPullFromSVR() const { return m_status == BLOCK_STATUS_ASKING ? 1 : 0; }
    int IsPullFromP2P() const { return m_status == BLOCK_STATUS_ASKING_P2P ? 1 : 0; }
    int IsSvrRequFull() const { return m_svrRequCount->IsSvrRequFull(IsUrgent()); }
    std::list<CBrenSID>& GetRetrieves() { return m_requesters; }
    const _SvrRequCount& GetSvrRequCount() const { return *m_svrRequCount; }

private:
    std::list<CBrenSID> m_requesters;
    std::shared_ptr<_SvrRequCount> m_svrRequCount;
};

#endif
