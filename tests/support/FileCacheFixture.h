#ifndef FILE_CACHE_FIXTURE_H
#define FILE_CACHE_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/FakeClock.h"
#include "support/ThreadTestUtil.h"
#include "util/filemanager/CFMBlock.h"
#include "util/filemanager/CFMFile.h"
#include "util/filemanager/CFileManager.h"
#include "util/framework/RtThread.h"
#include "util/h/Function.h"
#include "util/h/RtTimerQueueBase.h"

// The file cache on a caller thread of its own, with time on a fake clock: every cache call
// runs on that thread through OnCaller, and the 60-second ticks and the idle times pass only
// when the test moves the clock.
class FileCacheFixture : public ::testing::Test {
protected:
    // Runs a function on whichever thread takes the event.
    class LambdaFunctor : public Function::Functor {
    public:
        explicit LambdaFunctor(std::function<void()> aFn) : m_fn(std::move(aFn)) {}
        RtResult OnEventFire() override {
            m_fn();
            return RT_OK;
        }

    private:
        std::function<void()> m_fn;
    };

    explicit FileCacheFixture(int aIsServer = 0, unsigned short aClearDays = 0,
                              std::string aDataDir = std::string())
        : m_isServer(aIsServer), m_clearDays(aClearDays), m_dataDir(std::move(aDataDir)) {}

    void SetUp() override {
        ASSERT_NE(nullptr, m_caller.Get());
        OnCaller([this] { Manager()->Initialize(CRtString(m_dataDir), m_clearDays, m_isServer); });
    }
    void TearDown() override {
        OnCaller([] { CFileManager::Instance()->UnInitialize(); });
        // Events the stop left behind on this thread (saves, handed-back blocks) run now.
        OnCaller([] {});
    }

    static CFileManager* Manager() { return CFileManager::Instance(); }

    // A file in the table; the fixture's reference goes with the test.
    CRtAutoPtr<CFMFile> Make(const tagFileInfo& aInfo) {
        CRtAutoPtr<CFMFile> file;
        OnCaller([&] {
            IFMFile* made = nullptr;
            ASSERT_EQ(0, Manager()->CreateFile(made, aInfo));
            file = static_cast<CFMFile*>(made);
            made->ReleaseReference();
        });
        return file;
    }

    void OnCaller(std::function<void()> aFn) { ASSERT_EQ(0, m_caller.Run(std::move(aFn))); }

    // Everything queued on the disk thread so far has run, and what it posted back too.
    void Settle() {
        OnCaller([] { Manager()->Switch2ReadwrThread(new LambdaFunctor([] {}), 1); });
        OnCaller([] {});
    }

    // One tick of the cache's timer: the clock moves a minute and the caller's timers run.
    void Tick() {
        m_clock.Advance(CRtTimeValue(60L));
        OnCaller([this] {
            static_cast<CRtTimerQueueBase*>(m_caller.Get()->GetTimerQueue())->CheckExpire();
        });
    }

    void AdvanceMs(long aMs) { m_clock.Advance(CRtTimeValue(aMs / 1000, (aMs % 1000) * 1000)); }

    static tagFileInfo FileInfo(unsigned int aFlag, unsigned int aBlockBeg = 1,
                                unsigned int aBlockNum = 64) {
        tagFileInfo info;
        CoCreateFMFileID(info.fileID);
        info.fileHandle = 7;
        info.fileName = "slides.pdf";
        info.flag = aFlag;
        info.blockBeg = aBlockBeg;
        info.blockNum = aBlockNum;
        return info;
    }

    // Bytes in an owned buffer, as a link hands them over.
    static CRtMessageBlock* Bytes(const std::string& aBytes) {
        CRtMessageBlock block(static_cast<unsigned>(aBytes.size()));
        block.Write(aBytes.data(), static_cast<unsigned>(aBytes.size()));
        return block.DuplicateChained();
    }

    FakeClock m_clock;
    threadtest::TaskThread m_caller;
    int m_isServer;
    unsigned short m_clearDays;
    std::string m_dataDir;
};

#endif
