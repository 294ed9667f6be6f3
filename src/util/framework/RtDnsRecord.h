#ifndef RT_DNS_RECORD_H
#define RT_DNS_RECORD_H

#include <netdb.h>

#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"
#include "util/h/RtTimeValue.h"

class CRtDnsManager;

// The outcome of resolving one host name. Shared by the resolver's cache and its callers
// through a thread-safe count. Only the resolver changes a record, under its lock, and never
// after handing it out: a finished record can be read from any thread.
class CRtDnsRecord : public CRtReferenceControlT<CRtMutexThread> {
public:
    enum { RSV_IDLE = 0, RSV_PROCESSING = 1, RSV_SUCCESS = 2, RSV_FAILED = 3 };
    enum { kHostEntrySize = 1024 };

    // Over the address list of a resolved record; dereferenced it gives the first IPv4 address
    // in network order, or 0xFFFFFFFF when there is none.
    class iterator {
    public:
        explicit iterator(char* const* aList = nullptr) : m_pList(aList) {}
        unsigned operator*() const;

    private:
        char* const* m_pList;
    };

    explicit CRtDnsRecord(const CRtString& aHostName);

    iterator begin() const;
    const CRtString& GetHostName() const { return m_strHostName; }
    int GetState() const { return m_State; }
    // The packed copy of the host entry; its pointers point into the record.
    const hostent* GetHostEntry() const;

private:
    friend class CRtDnsManager;

    void ClearHostEntry();
    // Packs the entry into the 1024-byte area: the official name and as many addresses as fit
    // come first, then the aliases that still fit. Nothing is written beyond the area.
    void SetHostEntry(const hostent& aEntry);

    CRtString m_strHostName;
    int m_State;
    CRtTimeValue m_tvTime;
    alignas(hostent) char m_HostEntry[kHostEntrySize];
};

#endif
