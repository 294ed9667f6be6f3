/*
 * Packs a resolved host entry into one fixed area inside the record and reads the first IPv4
 * address back out of it. SetHostEntry lays out the struct, the address list and bytes, the alias
 * list, the name and the alias texts one after another, with pointers into the same area. It
 * clears the area first, and those zeros later serve as the null ends of lists and texts. Readers
 * go through begin(), which exposes the addresses once the state is RSV_SUCCESS.
 */
#include "util/framework/RtDnsRecord.h"

#include <netinet/in.h>

#include <cstring>

namespace {
const size_t kIpv4Length = 4;

// Hands out aligned pieces of a fixed area; refuses what does not fit.
class CAreaCursor {
public:
    CAreaCursor(char* aArea, size_t aSize) : m_pArea(aArea), m_nSize(aSize), m_nUsed(0) {}

    size_t Left(size_t aAlign) const {
        size_t start = Align(aAlign);
        return start > m_nSize ? 0 : m_nSize - start;
    }
    char* Take(size_t aLength, size_t aAlign) {
        // The start is tested before the subtraction, which could otherwise wrap around. A refused
        // request leaves the cursor where it was.
        size_t start = Align(aAlign);
        if (start > m_nSize || aLength > m_nSize - start) return nullptr;
        m_nUsed = start + aLength;
        return m_pArea + start;
    }

private:
    // Rounds the used size up to a multiple of aAlign, which must not be zero: 33 used bytes with
    // alignment 8 start the next piece at 40.
    size_t Align(size_t aAlign) const { return (m_nUsed + aAlign - 1) / aAlign * aAlign; }

    char* m_pArea;
    size_t m_nSize;
    size_t m_nUsed;
};

size_t CountList(char* const* aList) {
    size_t n = 0;
    while (aList && aList[n]) ++n;
    return n;
}
}  // namespace

unsigned CRtDnsRecord::iterator::operator*() const {
    if (!m_pList || !m_pList[0]) return 0xFFFFFFFFu;
    unsigned ip;
    // Copied bytewise, since the list holds char pointers that promise no alignment for an
    // unsigned.
    memcpy(&ip, m_pList[0], sizeof(ip));
    return ip;
}

CRtDnsRecord::CRtDnsRecord(const CRtString& aHostName)
    : m_strHostName(aHostName), m_State(RSV_IDLE), m_tvTime(CRtTimeValue::GetTimeOfDay()) {
    ClearHostEntry();
}

CRtDnsRecord::iterator CRtDnsRecord::begin() const {
    // The default iterator has a null list, so dereferencing it gives 0xFFFFFFFF.
    if (m_State != RSV_SUCCESS) return iterator();
    return iterator(GetHostEntry()->h_addr_list);
}

const hostent* CRtDnsRecord::GetHostEntry() const {
    return reinterpret_cast<const hostent*>(m_HostEntry);
}

void CRtDnsRecord::ClearHostEntry() { memset(m_HostEntry, 0, sizeof(m_HostEntry)); }

void CRtDnsRecord::SetHostEntry(const hostent& aEntry) {
    // aEntry must not be this record's own entry, because the area is wiped before it is read.
    ClearHostEntry();
    CAreaCursor area(m_HostEntry, sizeof(m_HostEntry));
    hostent* out = reinterpret_cast<hostent*>(area.Take(sizeof(hostent), alignof(hostent)));
    out->h_addrtype = aEntry.h_addrtype;
    out->h_length = aEntry.h_length;

    const char* name = aEntry.h_name ? aEntry.h_name : "";
    const size_t nameLen = strnlen(name, 255);
    const size_t ptr = sizeof(char*);
    // Room kept back for the official name and both list terminators.
    const size_t reserve = nameLen + 1 + 2 * ptr + ptr;

    size_t addrs =
        aEntry.h_length == static_cast<int>(kIpv4Length) ? CountList(aEntry.h_addr_list) : 0;
    size_t room = area.Left(ptr);
    // With 8-byte pointers, a 32-byte hostent and a 7-letter name, room is 992 and reserve 32, so
    // 960 / 12 = 80 addresses fit.
    size_t fit = room > reserve ? (room - reserve) / (ptr + kIpv4Length) : 0;
    if (addrs > fit) addrs = fit;
    char** addrList = reinterpret_cast<char**>(area.Take((addrs + 1) * ptr, ptr));
    char* addrBytes = area.Take(addrs * kIpv4Length, 1);
    for (size_t i = 0; i < addrs; ++i) {
        addrList[i] = addrBytes + i * kIpv4Length;
        memcpy(addrList[i], aEntry.h_addr_list[i], kIpv4Length);
    }
    out->h_addr_list = addrList;

    // Aliases fill what the name leaves over, in order, each with its list slot.
    size_t aliasCount = CountList(aEntry.h_aliases);
    size_t budget = area.Left(ptr);
    budget = budget > ptr + nameLen + 1 ? budget - ptr - nameLen - 1 : 0;
    size_t aliases = 0;
    for (size_t used = 0; aliases < aliasCount; ++aliases) {
        size_t cost = ptr + strlen(aEntry.h_aliases[aliases]) + 1;
        // Stops at the first alias that does not fit, even if a later one is shorter, so the kept
        // aliases are an unbroken head of the list.
        if (used + cost > budget) break;
        used += cost;
    }
    char** aliasList = reinterpret_cast<char**>(area.Take((aliases + 1) * ptr, ptr));
    out->h_aliases = aliasList;

    out->h_name = area.Take(nameLen + 1, 1);
    memcpy(out->h_name, name, nameLen);
    for (size_t i = 0; i < aliases; ++i) {
        size_t len = strlen(aEntry.h_aliases[i]);
        aliasList[i] = area.Take(len + 1, 1);
        memcpy(aliasList[i], aEntry.h_aliases[i], len);
    }
}
