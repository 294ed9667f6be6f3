#ifndef RT_EVENT_HANDLER_REPOSITORY_H
#define RT_EVENT_HANDLER_REPOSITORY_H

#include <sys/select.h>

#include "util/h/RtEventHandler.h"

// The reactor's handle table, indexed by handle number. Its capacity is the open-files limit
// but never more than the reactor's way of waiting can watch (for select(), what fits an
// fd_set). Lives on the reactor's thread; no lock.
class CRtEventHandlerRepository {
public:
    class CElement {
    public:
        CElement(IRtEventHandler* aEh = nullptr, IRtEventHandler::MASK aMask = 0)
            : m_pEh(aEh), m_Mask(aMask) {}
        bool IsCleared() const { return m_pEh == nullptr; }
        void Clear() {
            m_pEh = nullptr;
            m_Mask = 0;
        }

        IRtEventHandler* m_pEh;
        IRtEventHandler::MASK m_Mask;
    };

    CRtEventHandlerRepository() = default;
    ~CRtEventHandlerRepository();

    CRtEventHandlerRepository(const CRtEventHandlerRepository&) = delete;
    CRtEventHandlerRepository& operator=(const CRtEventHandlerRepository&) = delete;

    // aWaitLimit: the most handles the reactor can wait on.
    int Open(int aWaitLimit);
    int Close();

    // RT_OK with the element copied out; RT_ERROR_NOT_INITIALIZED not open, RT_ERROR_INVALID_ARG
    // handle outside the table, RT_ERROR_NOT_FOUND free.
    int Find(int aFd, CElement& aEle) const;
    // RT_OK for a free slot, RT_ERROR_FOUND when an occupied one was replaced.
    int Bind(int aFd, const CElement& aEle);
    int UnBind(int aFd);

    bool IsVaildHandle(int aFd) const { return aFd >= 0 && aFd < m_nCapacity; }
    int GetCapacity() const { return m_nCapacity; }
    CElement* GetElement() { return m_pHandlers; }

    // The largest handle put into a set, -1 for none. The exception set stays empty.
    int FillFdSets(fd_set& aReadSet, fd_set& aWriteSet, fd_set& aExceptSet) const;

    // Makes sure at least aWanted descriptors may be open: aActual gets the limit in force.
    static int SetRlimit(int aResource, int aWanted, int& aActual);

private:
    CElement* m_pHandlers = nullptr;
    int m_nCapacity = 0;
};

#endif
