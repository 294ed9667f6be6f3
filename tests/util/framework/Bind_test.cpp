#include "util/h/Bind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/LogCapture.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtEventQueueUsingConditionVariable.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtReferenceControl.h"

namespace {

// A callee that records what its bound calls received.
class Target : public CRtReferenceControlT<CRtMutexThread> {
public:
    int Zero() {
        calls += "0";
        return 7;
    }
    void Five(int a, unsigned b, char c, const std::string& d, double e) {
        calls += std::to_string(a) + std::to_string(b) + c + d + std::to_string((int)e);
    }
    void Read(CRtMessageBlock* aBlock) {
        seenBlock = aBlock;
        seenText = aBlock ? aBlock->FlattenChained() : std::string("null");
    }
    void Peek() const { ++peeks; }

    std::string calls;
    CRtMessageBlock* seenBlock = nullptr;
    std::string seenText;
    mutable int peeks = 0;
};

class TargetOwned : public Target {
public:
    explicit TargetOwned(bool* aDeleted) : m_pDeleted(aDeleted) {}
    ~TargetOwned() override { *m_pDeleted = true; }

private:
    bool* m_pDeleted;
};

RtResult Send(Function::Functor* aCall) {
    CRtEventQueueUsingConditionVariable queue;
    return queue.SendEvent(aCall);
}

}  // namespace

TEST(Bind, SentCallRunsTheMemberWithItsArgumentsAndReportsZeroWhateverItReturns) {
    Target target;
    EXPECT_EQ(RT_OK, Send(Bind::bind(&target, &Target::Zero)));
    EXPECT_EQ(RT_OK, Send(Bind::bind(&target, &Target::Five, -3, 4u, 'x', std::string("yz"), 9.5)));
    EXPECT_EQ(RT_OK, Send(Bind::bind(&target, &Target::Peek)));
    EXPECT_EQ("0-34xyz9", target.calls);
    EXPECT_EQ(1, target.peeks);
}

TEST(Bind, ArgumentsAreCopiedWhenBoundNotWhenRun) {
    Target target;
    std::string text = "before";
    Function::Functor* call = Bind::bind(&target, &Target::Five, 1, 2u, '3', text, 4.0);
    text = "after";
    EXPECT_EQ(RT_OK, Send(call));
    EXPECT_EQ("123before4", target.calls);
}

TEST(Bind, MessageBlockArgumentIsAnIndependentDuplicateThatDiesWithTheEvent) {
    Target target;
    const char bytes[] = "payload";
    CRtMessageBlock block(sizeof(bytes) - 1, bytes, 0, sizeof(bytes) - 1);
    Function::Functor* call = Bind::bind(&target, &Target::Read, &block);
    EXPECT_EQ(RT_OK, Send(call));
    EXPECT_EQ("payload", target.seenText);
    EXPECT_NE(&block, target.seenBlock);
    EXPECT_EQ(std::string("payload"), block.FlattenChained());

    CRtMessageBlock* none = nullptr;
    EXPECT_EQ(RT_OK, Send(Bind::bind(&target, &Target::Read, none)));
    EXPECT_EQ("null", target.seenText);
}

TEST(Bind, AutoPtrHolderKeepsTheObjectAliveUntilTheEventIsGone) {
    bool deleted = false;
    TargetOwned* target = new TargetOwned(&deleted);
    CRtEventQueueUsingConditionVariable queue;
    {
        CRtAutoPtr<TargetOwned> owner(target);
        ASSERT_EQ(RT_OK, queue.PostEvent(Bind::bind(CRtBindAutoPtrWrapper<TargetOwned>(target),
                                                    &Target::Zero)));
        EXPECT_EQ(2u, target->GetReference());
    }
    EXPECT_FALSE(deleted);
    std::list<IRtEvent*> batch;
    ASSERT_EQ(RT_OK, queue.PopPendingEvents(batch, 5));
    queue.ProcessEvents(batch);
    EXPECT_TRUE(deleted);
}

TEST(Bind, CallWithoutTargetObjectFailsWithNullPointerAndALogLineInsteadOfCrashing) {
    LogCapture log;
    Target* none = nullptr;
    EXPECT_EQ(RT_ERROR_NULL_POINTER, Send(Bind::bind(none, &Target::Zero)));
    EXPECT_EQ(RT_ERROR_NULL_POINTER,
              Send(Bind::bind(CRtBindAutoPtrWrapper<Target>(nullptr), &Target::Zero)));
    EXPECT_TRUE(log.ErrorHas("Function::MemFunctor::OnEventFire, no target object!"));
}
