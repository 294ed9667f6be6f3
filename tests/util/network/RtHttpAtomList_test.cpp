#include "util/network/RtHttpAtomList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

namespace {

CRtHttpAtom Resolve(const char* aName, int aCreate) {
    return CRtHttpAtomList::Instance()->ResolveAtom(aName, aCreate);
}

struct Predefined {
    const CRtHttpAtom& atom;
    const char* text;
};

// The predefined names in their table order, written out from the protocol's list.
const Predefined kPredefined[] = {
    {CRtHttpAtomList::Accept, "Accept"},
    {CRtHttpAtomList::Accept_Charset, "Accept-Charset"},
    {CRtHttpAtomList::Accept_Encoding, "Accept-Encoding"},
    {CRtHttpAtomList::Accept_Language, "Accept-Language"},
    {CRtHttpAtomList::Accept_Ranges, "Accept-Ranges"},
    {CRtHttpAtomList::Age, "Age"},
    {CRtHttpAtomList::Allow, "Allow"},
    {CRtHttpAtomList::Authentication, "Authentication"},
    {CRtHttpAtomList::Authorization, "Authorization"},
    {CRtHttpAtomList::Cache_Control, "Cache-Control"},
    {CRtHttpAtomList::Connection, "Connection"},
    {CRtHttpAtomList::Content_Base, "Content-Base"},
    {CRtHttpAtomList::Content_Encoding, "Content-Encoding"},
    {CRtHttpAtomList::Content_Language, "Content-Language"},
    {CRtHttpAtomList::Content_Length, "Content-Length"},
    {CRtHttpAtomList::Content_Location, "Content-Location"},
    {CRtHttpAtomList::Content_MD5, "Content-MD5"},
    {CRtHttpAtomList::Content_Range, "Content-Range"},
    {CRtHttpAtomList::Content_Transfer_Encoding, "Content-Transfer-Encoding"},
    {CRtHttpAtomList::Content_Type, "Content-Type"},
    {CRtHttpAtomList::Date, "Date"},
    {CRtHttpAtomList::Derived_From, "Derived-From"},
    {CRtHttpAtomList::ETag, "Etag"},
    {CRtHttpAtomList::Expect, "Expect"},
    {CRtHttpAtomList::Expires, "Expires"},
    {CRtHttpAtomList::From, "From"},
    {CRtHttpAtomList::Forwarded, "Forwarded"},
    {CRtHttpAtomList::Host, "Host"},
    {CRtHttpAtomList::If_Match, "If-Match"},
    {CRtHttpAtomList::If_Match_Any, "If-Match-Any"},
    {CRtHttpAtomList::If_Modified_Since, "If-Modified-Since"},
    {CRtHttpAtomList::If_None_Match, "If-None-Match"},
    {CRtHttpAtomList::If_None_Match_Any, "If-None-Match-Any"},
    {CRtHttpAtomList::If_Range, "If-Range"},
    {CRtHttpAtomList::If_Unmodified_Since, "If-Unmodified-Since"},
    {CRtHttpAtomList::Keep_Alive, "Keep-Alive"},
    {CRtHttpAtomList::Last_Modified, "Last-Modified"},
    {CRtHttpAtomList::Link, "Link"},
    {CRtHttpAtomList::Location, "Location"},
    {CRtHttpAtomList::Max_Forwards, "Max-Forwards"},
    {CRtHttpAtomList::Message_Id, "Message-Id"},
    {CRtHttpAtomList::Mime, "Mime"},
    {CRtHttpAtomList::Pragma, "Pragma"},
    {CRtHttpAtomList::Vary, "Vary"},
    {CRtHttpAtomList::Proxy_Authenticate, "Proxy-Authenticate"},
    {CRtHttpAtomList::Proxy_Authorization, "Proxy-Authorization"},
    {CRtHttpAtomList::Proxy_Connection, "Proxy-Connection"},
    {CRtHttpAtomList::Range, "Range"},
    {CRtHttpAtomList::Referer, "Referer"},
    {CRtHttpAtomList::Retry_After, "Retry-After"},
    {CRtHttpAtomList::Server, "Server"},
    {CRtHttpAtomList::TE, "TE"},
    {CRtHttpAtomList::Title, "Title"},
    {CRtHttpAtomList::Trailer, "Trailer"},
    {CRtHttpAtomList::Transfer_Encoding, "Transfer-Encoding"},
    {CRtHttpAtomList::Upgrade, "Upgrade"},
    {CRtHttpAtomList::URI, "URI"},
    {CRtHttpAtomList::User_Agent, "User-Agent"},
    {CRtHttpAtomList::Version, "Version"},
    {CRtHttpAtomList::Warning, "Warning"},
    {CRtHttpAtomList::WWW_Authenticate, "WWW-Authenticate"},
    {CRtHttpAtomList::Set_Cookie, "Set-Cookie"},
    {CRtHttpAtomList::Cookie, "Cookie"},
    {CRtHttpAtomList::Content_Disposition, "Content-Disposition"},
    {CRtHttpAtomList::Options, "OPTIONS"},
    {CRtHttpAtomList::Head, "HEAD"},
    {CRtHttpAtomList::Post, "POST"},
    {CRtHttpAtomList::Put, "PUT"},
    {CRtHttpAtomList::Get, "GET"},
    {CRtHttpAtomList::Index, "INDEX"},
    {CRtHttpAtomList::Delete, "DELETE"},
    {CRtHttpAtomList::Trace, "TRACE"},
    {CRtHttpAtomList::Connect, "CONNECT"},
    {CRtHttpAtomList::M_Post, "M-POST"},
};

}  // namespace

TEST(HttpAtomList, EveryPredefinedNameResolvesToItsOwnMemberWithoutCreating) {
    ASSERT_EQ(74u, sizeof(kPredefined) / sizeof(kPredefined[0]));
    for (const Predefined& p : kPredefined) {
        SCOPED_TRACE(p.text);
        ASSERT_NE(nullptr, p.atom.get());
        EXPECT_STREQ(p.text, p.atom.get());
        EXPECT_EQ(p.atom, Resolve(p.text, 0));
    }
}

TEST(HttpAtomList, LookupIgnoresCaseAndSurroundingSpacesAndKeepsTheTableText) {
    const char* const spellings[] = {"content-length", "CONTENT-LENGTH", "Content-Length",
                                     "  Content-Length  ", "cOnTeNt-LeNgTh"};
    for (const char* name : spellings) {
        SCOPED_TRACE(name);
        CRtHttpAtom atom = Resolve(name, 0);
        EXPECT_EQ(CRtHttpAtomList::Content_Length, atom);
        EXPECT_STREQ("Content-Length", atom.get());
    }
}

TEST(HttpAtomList, NameInternedOnDemandKeepsItsFirstCaseForEveryLaterLookup) {
    EXPECT_EQ(nullptr, Resolve("X-First-Case", 0).get());
    CRtHttpAtom first = Resolve("X-First-Case", 1);
    ASSERT_NE(nullptr, first.get());
    EXPECT_EQ(first, Resolve("x-first-CASE", 1));
    EXPECT_EQ(first, Resolve(" X-FIRST-CASE ", 0));
    EXPECT_STREQ("X-First-Case", Resolve("x-first-case", 0).get());
}

TEST(HttpAtomList, EmptyUnknownAndUnwritableNamesGiveTheNullAtom) {
    LogCapture log;
    EXPECT_EQ(nullptr, Resolve("", 1).get());
    EXPECT_TRUE(log.ErrorHas("Assert failed: !strValue.empty()"));
    EXPECT_EQ(nullptr, Resolve("   ", 1).get());

    EXPECT_EQ(nullptr, Resolve("X-Never-Seen", 0).get());
    EXPECT_EQ(nullptr, Resolve("X-Never-Seen", 0).get());

    const std::string unwritable[] = {"X-A\r\nX-B", "X-A\n", "X\rY", std::string("X\0Y", 3)};
    for (const std::string& name : unwritable)
        EXPECT_EQ(nullptr, CRtHttpAtomList::Instance()->ResolveAtom(name, 1).get());
}

TEST(HttpAtomList, OnlyThePredefinedMethodsAreMethods) {
    for (const CRtHttpAtom* method :
         {&CRtHttpAtomList::Options, &CRtHttpAtomList::Head, &CRtHttpAtomList::Post,
          &CRtHttpAtomList::Put, &CRtHttpAtomList::Get, &CRtHttpAtomList::Index,
          &CRtHttpAtomList::Delete, &CRtHttpAtomList::Trace, &CRtHttpAtomList::Connect,
          &CRtHttpAtomList::M_Post})
        EXPECT_TRUE(CRtHttpAtomList::IsMethod(*method)) << method->get();
    EXPECT_FALSE(CRtHttpAtomList::IsMethod(CRtHttpAtomList::Host));
    EXPECT_FALSE(CRtHttpAtomList::IsMethod(CRtHttpAtom()));
    EXPECT_FALSE(CRtHttpAtomList::IsMethod(Resolve("PATCH", 1)));
}

TEST(HttpAtomList, ThreadsInterningTheSameNamesAtOnceGetOneAtomPerName) {
    const int kThreads = 8;
    const int kNames = 200;
    std::vector<std::vector<const char*>> seen(kThreads, std::vector<const char*>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kNames; ++i) {
                // Each thread spells the names in its own case.
                std::string name = "X-Race-" + std::to_string(i);
                if (t % 2) name = "x-race-" + std::to_string(i);
                seen[t][i] = Resolve(name.c_str(), 1).get();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kNames; ++i) {
        ASSERT_NE(nullptr, seen[0][i]);
        for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[0][i], seen[t][i]);
    }
}
