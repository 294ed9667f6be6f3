#include "util/filemanager/CFMServerBlock.h"

#include <cstdio>

#include "util/h/RtDebug.h"
#include "util/h/RtUtilities.h"

CFMServerBlock::~CFMServerBlock() { m_netOwners.clear(); }

CRtString CFMServerBlock::OwnerLogHead() const {
    char head[128];
    snprintf(head, sizeof(head), "CFMServerBlock::SetOwner, block=%u,pubs=%lu,nets=%zu",
             GetBlockID(), m_pubOwners.Size(), m_netOwners.size());
    return CRtString(head);
}

// The peer-to-peer count follows what the tables hold, so that a redirect is offered only
// while a listed owner can take peer connections.
void CFMServerBlock::SetOwner(ISDUser* aNode, int aOwn) {
    long long start = GetTickCountEx();
    const int p2p = aNode->IsSupportP2P();
    const unsigned int ip = aNode->GetExternalIP();
    bool changed = false;
    if (aOwn) {
        if (aNode->IsPublic()) {
            if (m_pubOwners.Size() < MAX_PUBLIC_OWNERS) {
                m_pubOwners.AddItem(aNode);
                changed = true;
                RT_INFO_TRACE_THIS(OwnerLogHead() << ",owner=" << aNode->GetNodeID()
                                                  << " pub ownIP=" << ip << ",isp2p=" << p2p);
            }
        } else {
            auto it = m_netOwners.find(ip);
            if (it == m_netOwners.end()) {
                SDOwnersType table;
                table.AddItem(aNode);
                m_netOwners.emplace(ip, std::move(table));
                changed = true;
                RT_INFO_TRACE_THIS(OwnerLogHead() << ",owner=" << aNode->GetNodeID() << ",isp2p="
                                                  << p2p << " net own,IP=" << ip << " :1");
            } else if (it->second.Size() < MAX_NETWORK_OWNERS) {
                it->second.AddItem(aNode);
                changed = true;
                RT_INFO_TRACE_THIS(OwnerLogHead()
                                   << ",owner=" << aNode->GetNodeID() << ",isp2p=" << p2p
                                   << " net own,IP=" << ip << " :" << it->second.Size());
            }
        }
        if (changed && p2p) ++m_p2pOwners;
    } else {
        if (aNode->IsPublic()) {
            changed = m_pubOwners.DelItem(aNode);
            RT_INFO_TRACE_THIS(OwnerLogHead() << ",owner=" << aNode->GetNodeID()
                                              << " pub noown,IP=" << ip << ",isp2p=" << p2p);
        } else {
            auto it = m_netOwners.find(ip);
            if (it != m_netOwners.end()) {
                changed = it->second.DelItem(aNode);
                if (it->second.Size() == 0) {
                    m_netOwners.erase(it);
                    RT_INFO_TRACE_THIS(OwnerLogHead()
                                       << ",owner=" << aNode->GetNodeID() << ",isp2p=" << p2p
                                       << " net noown,IP=" << ip << " :0 remove");
                } else {
                    RT_INFO_TRACE_THIS(OwnerLogHead()
                                       << ",owner=" << aNode->GetNodeID() << ",isp2p=" << p2p
                                       << " net noown,IP=" << ip << " :" << it->second.Size());
                }
            }
        }
        if (changed && p2p && m_p2pOwners > 0) --m_p2pOwners;
    }
    s_timeSetOwner += static_cast<unsigned int>(GetTickCountEx() - start);
}

ISDUser* CFMServerBlock::GetOwner() const {
    long long start = GetTickCountEx();
    const SDOwnersType* table = &m_pubOwners;
    if (m_pubOwners.Size() == 0 && !m_netOwners.empty()) table = &m_netOwners.begin()->second;
    ISDUser* owner = GetaRandomOwner(*table);
    s_timeGetoneOwner += static_cast<unsigned int>(GetTickCountEx() - start);
    return owner;
}

int CFMServerBlock::GetRedirectAddrs(const tagFMRetrieve& aRetrieve, unsigned short& aCount,
                                     SDDataAddressItem* aItems) {
    ISDUser* node = aRetrieve.m_userNode.Get();
    if (!node) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: retrieve.m_userNode.Get()");
        return RT_ERROR_INVALID_ARG;
    }
    long long start = GetTickCountEx();
    unsigned short netFilled = 0;
    if (!node->IsPublic()) {
        auto it = m_netOwners.find(node->GetExternalIP());
        if (it != m_netOwners.end()) {
            netFilled = aCount;
            GetRandomP2POwners(&it->second, netFilled, 0, aItems);
        }
    }
    unsigned short pubFilled = 0;
    if (netFilled < aCount && m_pubOwners.Size() != 0) {
        pubFilled = static_cast<unsigned short>(aCount - netFilled);
        GetRandomP2POwners(&m_pubOwners, pubFilled, netFilled, aItems);
    }
    aCount = static_cast<unsigned short>(netFilled + pubFilled);
    s_timeGetp2pOwner += static_cast<unsigned int>(GetTickCountEx() - start);
    return RT_OK;
}

int CFMServerBlock::GetRetrieveType(const tagFMRetrieve& aRetrieve) {
    if (static_cast<int>(aRetrieve.m_priority) <= 1)
        return IsComplete() ? FM_RETRIEVE_SEND : FM_RETRIEVE_WAIT;
    if (CanReDirect(aRetrieve.m_userNode.Get())) return FM_RETRIEVE_REDIRECT;
    return IsComplete() ? FM_RETRIEVE_SEND : FM_RETRIEVE_WAIT;
}
