#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RtUtilTemplates.h"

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

// Creates First from its own constructor: the singleton mutex is recursive.
class Outer {
public:
    Outer() : m_pFirst(CRtSingletonT<First>::Instance()) {}
    First* m_pFirst;
};

class NeverMade {};

// The whole life of the clean-up list runs in one process, so it is one test.
TEST(Singleton, CreatedOnceCleanedUpNewestFirstAndNeverHandedOutAfterwards) {
    First* first = CRtSingletonT<First>::Instance();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, CRtSingletonT<First>::Instance());
    first->value = 7;
    EXPECT_EQ(7, CRtSingletonT<First>::Instance()->value);

    Second* second = CRtSingletonT<Second>::Instance();
    ASSERT_NE(nullptr, second);
    ASSERT_NE(nullptr, CRtSingletonT<Outer>::Instance());
    EXPECT_EQ(first, CRtSingletonT<Outer>::Instance()->m_pFirst);

    CRtCleanUpBase::CleanupAll();
    EXPECT_EQ((std::vector<std::string>{"Second", "First"}), g_destroyed);

    EXPECT_EQ(nullptr, CRtSingletonT<First>::Instance());
    EXPECT_EQ(nullptr, CRtSingletonT<Second>::Instance());
    EXPECT_EQ(nullptr, CRtSingletonT<Outer>::Instance());

    // The list is empty: a second clean-up destroys nothing twice.
    CRtCleanUpBase::CleanupAll();
    EXPECT_EQ(2u, g_destroyed.size());

    // A singleton first asked for after the clean-up is still made, and cleaned up next time.
    EXPECT_NE(nullptr, CRtSingletonT<NeverMade>::Instance());
    CRtCleanUpBase::CleanupAll();
    EXPECT_EQ(nullptr, CRtSingletonT<NeverMade>::Instance());
}

}  // namespace
