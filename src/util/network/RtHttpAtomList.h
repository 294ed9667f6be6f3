#ifndef RT_HTTP_ATOM_LIST_H
#define RT_HTTP_ATOM_LIST_H

#include <memory>
#include <set>
#include <vector>

#include "util/h/RtMutex.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtHttpAtom.h"

// The predefined atoms as (member, text): the header names first, then the methods, in the
// order in which they enter the table.
#define RT_HTTP_HEADER_ATOMS(X)                               \
    X(Accept, "Accept")                                       \
    X(Accept_Charset, "Accept-Charset")                       \
    X(Accept_Encoding, "Accept-Encoding")                     \
    X(Accept_Language, "Accept-Language")                     \
    X(Accept_Ranges, "Accept-Ranges")                         \
    X(Age, "Age")                                             \
    X(Allow, "Allow")                                         \
    X(Authentication, "Authentication")                       \
    X(Authorization, "Authorization")                         \
    X(Cache_Control, "Cache-Control")                         \
    X(Connection, "Connection")                               \
    X(Content_Base, "Content-Base")                           \
    X(Content_Encoding, "Content-Encoding")                   \
    X(Content_Language, "Content-Language")                   \
    X(Content_Length, "Content-Length")                       \
    X(Content_Location, "Content-Location")                   \
    X(Content_MD5, "Content-MD5")                             \
    X(Content_Range, "Content-Range")                         \
    X(Content_Transfer_Encoding, "Content-Transfer-Encoding") \
    X(Content_Type, "Content-Type")                           \
    X(Date, "Date")                                           \
    X(Derived_From, "Derived-From")                           \
    X(ETag, "Etag")                                           \
    X(Expect, "Expect")                                       \
    X(Expires, "Expires")                                     \
    X(From, "From")                                           \
    X(Forwarded, "Forwarded")                                 \
    X(Host, "Host")                                           \
    X(If_Match, "If-Match")                                   \
    X(If_Match_Any, "If-Match-Any")                           \
    X(If_Modified_Since, "If-Modified-Since")                 \
    X(If_None_Match, "If-None-Match")                         \
    X(If_None_Match_Any, "If-None-Match-Any")                 \
    X(If_Range, "If-Range")                                   \
    X(If_Unmodified_Since, "If-Unmodified-Since")             \
    X(Keep_Alive, "Keep-Alive")                               \
    X(Last_Modified, "Last-Modified")                         \
    X(Link, "Link")                                           \
    X(Location, "Location")                                   \
    X(Max_Forwards, "Max-Forwards")                           \
    X(Message_Id, "Message-Id")                               \
    X(Mime, "Mime")                                           \
    X(Pragma, "Pragma")                                       \
    X(Vary, "Vary")                                           \
    X(Proxy_Authenticate, "Proxy-Authenticate")               \
    X(Proxy_Authorization, "Proxy-Authorization")             \
    X(Proxy_Connection, "Proxy-Connection")                   \
    X(Range, "Range")                                         \
    X(Referer, "Referer")                                     \
    X(Retry_After, "Retry-After")                             \
    X(Server, "Server")                                       \
    X(TE, "TE")                                               \
    X(Title, "Title")                                         \
    X(Trailer, "Trailer")                                     \
    X(Transfer_Encoding, "Transfer-Encoding")                 \
    X(Upgrade, "Upgrade")                                     \
    X(URI, "URI")                                             \
    X(User_Agent, "User-Agent")                               \
    X(Version, "Version")                                     \
    X(Warning, "Warning")                                     \
    X(WWW_Authenticate, "WWW-Authenticate")                   \
    X(Set_Cookie, "Set-Cookie")                               \
    X(Cookie, "Cookie")                                       \
    X(Content_Disposition, "Content-Disposition")

#define RT_HTTP_METHOD_ATOMS(X) \
    X(Options, "OPTIONS")       \
    X(Head, "HEAD")             \
    X(Post, "POST")             \
    X(Put, "PUT")               \
    X(Get, "GET")               \
    X(Index, "INDEX")           \
    X(Delete, "DELETE")         \
    X(Trace, "TRACE")           \
    X(Connect, "CONNECT")       \
    X(M_Post, "M-POST")

// The process-wide table of atoms: the predefined header and method names, and the names that
// local code interns on demand. Lookups ignore letter case; a name keeps the case in which it
// was first interned. Interned names live until the process ends, so names from the wire are
// only looked up here, never interned.
// Any thread may resolve names: one mutex guards the table, and the predefined atoms enter it
// under that mutex before the first lookup is answered.
class CRtHttpAtomList {
public:
#define RT_HTTP_DECLARE_ATOM(member, text) static const CRtHttpAtom member;
    RT_HTTP_HEADER_ATOMS(RT_HTTP_DECLARE_ATOM)
    RT_HTTP_METHOD_ATOMS(RT_HTTP_DECLARE_ATOM)
#undef RT_HTTP_DECLARE_ATOM

    // Null only while the process exits, after the list was destroyed.
    static CRtHttpAtomList* Instance();

    // The atom of the name, with surrounding spaces ignored; the null atom for an empty name,
    // for a name not in the table when aCreate is 0, and for a name holding CR, LF or NUL,
    // which could never be written as a header line.
    CRtHttpAtom ResolveAtom(const CRtString& aName, int aCreate);
    void CreateAtomTable();

    // True for the predefined method atoms only, compared by identity.
    static bool IsMethod(const CRtHttpAtom& aAtom);

protected:
    friend class CRtSingletonT<CRtHttpAtomList>;
    CRtHttpAtomList();
    ~CRtHttpAtomList();

private:
    void CreateAtomTable_l() RT_REQUIRES(m_Mutex);

    std::set<CRtHttpAtom> m_Atoms RT_GUARDED_BY(m_Mutex);
    int m_bTableCreated RT_GUARDED_BY(m_Mutex);
    std::vector<std::unique_ptr<char[]>> m_InternedNames RT_GUARDED_BY(m_Mutex);
    CRtMutexThread m_Mutex;

    CRtHttpAtomList(const CRtHttpAtomList&) = delete;
    CRtHttpAtomList& operator=(const CRtHttpAtomList&) = delete;
};

#endif
