#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

namespace {

// Records every reference change, and may hold another object alive.
class Node : public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    Node(std::vector<std::string>& aJournal, const char* aName)
        : m_rJournal(aJournal), m_strName(aName) {}
    ~Node() override { m_rJournal.push_back("delete " + m_strName); }

    uint32_t AddReference() {
        m_rJournal.push_back("add " + m_strName);
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() {
        m_rJournal.push_back("release " + m_strName);
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }

    CRtAutoPtr<Node> m_pNext;

private:
    std::vector<std::string>& m_rJournal;
    std::string m_strName;
};

TEST(AutoPtr, HoldsOneReferenceWhilePointing) {
    std::vector<std::string> journal;
    Node* node = new Node(journal, "a");
    {
        CRtAutoPtr<Node> first(node);
        EXPECT_EQ(1u, node->GetReference());
        CRtAutoPtr<Node> copy(first);
        EXPECT_EQ(2u, node->GetReference());
        EXPECT_EQ(node, copy.Get());
        EXPECT_EQ(node, copy.ParaIn());
        EXPECT_EQ(node, copy.operator->());
    }
    EXPECT_EQ((std::vector<std::string>{"add a", "add a", "release a", "release a", "delete a"}),
              journal);

    CRtAutoPtr<Node> empty;
    EXPECT_FALSE(empty);
    CRtAutoPtr<Node> alsoEmpty(empty);
    empty = alsoEmpty;
    EXPECT_EQ(nullptr, empty.Get());
}

TEST(AutoPtr, AssigningItsOwnObjectChangesNoCount) {
    std::vector<std::string> journal;
    CRtAutoPtr<Node> ptr(new Node(journal, "a"));
    CRtAutoPtr<Node> same(ptr);
    journal.clear();
    ptr = ptr.Get();
    ptr = same;
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(2u, ptr->GetReference());
}

TEST(AutoPtr, AssignmentAddsTheNewReferenceBeforeReleasingTheOld) {
    std::vector<std::string> journal;
    // b is reachable only through a: releasing a first would delete b before it is taken.
    CRtAutoPtr<Node> ptr(new Node(journal, "a"));
    ptr->m_pNext = new Node(journal, "b");
    journal.clear();

    ptr = ptr->m_pNext;
    EXPECT_EQ((std::vector<std::string>{"add b", "release a", "delete a", "release b"}), journal);
    EXPECT_EQ(1u, ptr->GetReference());
}

TEST(AutoPtr, ParaOutReleasesAndTakesOverAStoredReference) {
    std::vector<std::string> journal;
    CRtAutoPtr<Node> ptr(new Node(journal, "a"));
    Node* b = new Node(journal, "b");
    b->AddReference();  // the reference the pointer will release
    journal.clear();

    ptr.ParaOut() = b;
    EXPECT_EQ((std::vector<std::string>{"release a", "delete a"}), journal);
    EXPECT_EQ(1u, ptr->GetReference());
}

}  // namespace
