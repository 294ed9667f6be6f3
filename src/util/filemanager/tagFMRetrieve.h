#ifndef TAG_FM_RETRIEVE_H
#define TAG_FM_RETRIEVE_H

#include "Common/sdcommon/ISDUser.h"
#include "h/sharedata/SDTypes.h"
#include "util/h/RtUtilTemplates.h"

// One node's pending request for a block's data.
struct tagFMRetrieve {
    tagFMRetrieve(ISDUser* aNode, SDDataPriority aPriority)
        : m_userNode(aNode), m_priority(aPriority) {}

    CRtAutoPtr<ISDUser> m_userNode;
    SDDataPriority m_priority;
};

// Finds the retrieves of one node.
class CIsTheRetrieve {
public:
    explicit CIsTheRetrieve(ISDUser* aNode) : m_user(aNode) {}
    bool operator()(const tagFMRetrieve& aRetrieve) const {
        return aRetrieve.m_userNode.Get() == m_user.Get();
    }

private:
    CRtAutoPtr<ISDUser> m_user;
};

#endif
