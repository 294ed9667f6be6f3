#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "util/h/RtUtilTemplates.h"

namespace {

std::vector<std::string> g_destroyed;

class First {
public:
    int value = 1;
    ~First() { g_destroyed.push_back("First"); }
};

class Second {
public:
    ~Second() { g_destroyed.push_back("Second"); }

private:
    friend class CRtSingletonT<Second>;
    Second() {}
};

class Inner {};

// Creates Inner from its own constructor: the singleton mutex is recursive.
class Outer {
public:
    Outer() : m_pInner(CRtSingletonT<Inner>::Instance()) {}
    Inner* m_pInner;
};

size_t CountOf(const std::string& aText, const std::string& aPart) {
    size_t count = 0;
    for (size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1))
        ++count;
    return count;
}

// The whole life of the clean-up list runs in one process, so it is one test.
TEST(Singleton, CreatedOnceCleanedUpNewestFirstAndNeverHandedOutAfterwards) {
    LogCapture log;
    First* first = CRtSingletonT<First>::Instance();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, CRtSingletonT<First>::Instance());
    first->value = 7;
    EXPECT_EQ(7, CRtSingletonT<First>::Instance()->value);
    ASSERT_NE(nullptr, CRtSingletonT<Second>::Instance());
    EXPECT_TRUE(log.InfoHas("CRtCleanUpBase::CRtCleanUpBase, Item: 1, this: "));
    EXPECT_TRUE(log.InfoHas("CRtCleanUpBase::CRtCleanUpBase, Item: 2, this: "));

    // Each is withdrawn, no longer handed out, while it still exists: a call that took it
    // earlier may end before it goes.
    std::vector<std::string> whileWithdrawn;
    CRtCleanUpBase::CleanupAll([&] {
        whileWithdrawn.push_back(std::string(CRtSingletonT<First>::Instance() ? "First" : "-") +
                                 (CRtSingletonT<Second>::Instance() ? " Second" : " -") +
                                 " destroyed " + std::to_string(g_destroyed.size()));
    });
    EXPECT_EQ((std::vector<std::string>{"First - destroyed 0", "- - destroyed 1"}), whileWithdrawn);
    EXPECT_EQ((std::vector<std::string>{"Second", "First"}), g_destroyed);
    std::string info = log.Info();
    size_t two = info.find("CRtCleanUpBase::CleanupAll, Item: 2, this: ");
    size_t one = info.find("CRtCleanUpBase::CleanupAll, Item: 1, this: ");
    EXPECT_NE(std::string::npos, two);
    EXPECT_NE(std::string::npos, one);
    EXPECT_LT(two, one);

    EXPECT_EQ(nullptr, CRtSingletonT<First>::Instance());
    EXPECT_EQ(nullptr, CRtSingletonT<Second>::Instance());

    // The list is empty: a second clean-up destroys nothing twice.
    CRtCleanUpBase::CleanupAll();
    EXPECT_EQ(2u, g_destroyed.size());
    EXPECT_EQ(2u, CountOf(log.Info(), "CRtCleanUpBase::CleanupAll, Item: "));

    // Singletons first asked for after the clean-up are still made, also from inside another
    // one's construction, and are cleaned up by the next clean-up.
    Outer* outer = CRtSingletonT<Outer>::Instance();
    ASSERT_NE(nullptr, outer);
    EXPECT_EQ(CRtSingletonT<Inner>::Instance(), outer->m_pInner);
    EXPECT_NE(nullptr, outer->m_pInner);
    CRtCleanUpBase::CleanupAll();
    EXPECT_EQ(nullptr, CRtSingletonT<Outer>::Instance());
    EXPECT_EQ(nullptr, CRtSingletonT<Inner>::Instance());
}

}  // namespace
