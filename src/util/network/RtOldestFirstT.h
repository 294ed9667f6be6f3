#ifndef RT_OLDEST_FIRST_T_H
#define RT_OLDEST_FIRST_T_H

#include <cstddef>
#include <list>
#include <unordered_map>

// Members of groups (one group per listener) in the order they joined, so that a group at its
// bound can let its oldest member go. Each member keeps the ticket it got on joining and gives
// it back when it leaves, so joining and leaving cost the same whatever the group's size.
//
// No lock: its users live on the network thread.
template <class Member>
class CRtOldestFirstT {
public:
    class Ticket {
    public:
        bool Joined() const { return m_bJoined; }

    private:
        friend class CRtOldestFirstT;
        bool m_bJoined = false;
        const void* m_pGroup = nullptr;
        typename std::list<Member*>::iterator m_at;
    };

    void Join(const void* aGroup, Member* aMember, Ticket& aTicket) {
        Leave(aTicket);
        std::list<Member*>& members = m_groups[aGroup];
        aTicket.m_at = members.insert(members.end(), aMember);
        aTicket.m_pGroup = aGroup;
        aTicket.m_bJoined = true;
    }

    void Leave(Ticket& aTicket) {
        if (!aTicket.m_bJoined) return;
        aTicket.m_bJoined = false;
        auto found = m_groups.find(aTicket.m_pGroup);
        if (found == m_groups.end()) return;
        found->second.erase(aTicket.m_at);
        if (found->second.empty()) m_groups.erase(found);
    }

    size_t Count(const void* aGroup) const {
        auto found = m_groups.find(aGroup);
        return found == m_groups.end() ? 0 : found->second.size();
    }

    // Null for an empty group.
    Member* Oldest(const void* aGroup) const {
        auto found = m_groups.find(aGroup);
        return found == m_groups.end() ? nullptr : found->second.front();
    }

private:
    std::unordered_map<const void*, std::list<Member*> > m_groups;
};

#endif
