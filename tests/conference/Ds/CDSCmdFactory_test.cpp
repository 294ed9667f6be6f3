/*
 * Checks that each command object reports its own kind number and that the factory builds just
 * some of those kinds. The first test constructs commands directly, then fills two step commands
 * and reads them back through the page types they extend. The second asks the factory by number,
 * expecting null for the kinds it does not make and known defaults for those it does. The factory
 * hands out a raw pointer, which the tests put into a unique_ptr at once.
 */
#include "conference/Ds/CDSCmdFactory.h"

#include <gtest/gtest.h>

#include <memory>

#include "conference/Ds/CDSCmdCloseDoc.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPageStep.h"
#include "conference/Ds/CDSCmdPageStepData.h"
#include "conference/Ds/CDSCmdRemoveAllAnt.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSCmdRemoveMyAnt.h"
#include "conference/Ds/CDSCmdRotatePage.h"
#include "conference/Ds/CDSCmdSwitchDoc.h"
#include "conference/Ds/CDSCmdSwitchPageStep.h"
#include "conference/Ds/CDSCmdSync.h"
#include "conference/Ds/CDSCmdZoomPage.h"

TEST(DsCommand, EveryKindReportsItselfWithDocumentTypeZero) {
    struct {
        int kind;
        std::unique_ptr<CDSCmdBase> command;
    } rows[] = {
        {0, std::make_unique<CDSCmdBase>()},
        {1, std::make_unique<CDSCmdNewDoc>()},
        {1, std::make_unique<CDSCmdNewDoc>(true)},
        {2, std::make_unique<CDSCmdNewPage>()},
        {3, std::make_unique<CDSCmdSwitchDoc>()},
        {4, std::make_unique<CDSCmdSwitchPage>()},
        {6, std::make_unique<CDSCmdCloseDoc>()},
        {7, std::make_unique<CDSCmdNewAnt>()},
        {8, std::make_unique<CDSCmdRemoveAnt>()},
        {9, std::make_unique<CDSCmdRemoveMyAnt>()},
        {10, std::make_unique<CDSCmdPageData>()},
        {11, std::make_unique<CDSCmdRemoveAllAnt>()},
        {12, std::make_unique<CDSCmdRotatePage>()},
        {13, std::make_unique<CDSCmdZoomPage>()},
        {14, std::make_unique<CDSCmdSync>()},
        {15, std::make_unique<CDSCmdNewPageStep>()},
        {16, std::make_unique<CDSCmdSwitchPageStep>()},
        {17, std::make_unique<CDSCmdPageStepData>()},
    };
    for (auto& row : rows) {
        EXPECT_EQ(row.kind, row.command->GetCmdType());
        EXPECT_EQ(0, row.command->GetDocType());
    }
    CDSCmdPageStepData step;
    // The third argument becomes the step id, the fourth the data length and the last the height.
    // The length 4 is kept although the data pointer is null.
    step.Init(1, 2, 3, 4, nullptr, 5, 6);
    CDSCmdPageData& asData = step;  // handled wherever page data is
    EXPECT_EQ(4u, asData.m_dwDataLen);
    EXPECT_EQ(6u, asData.m_dwHeight);
    EXPECT_EQ(3, step.m_lStepID);
    // Seen as page data the command still answers 17, not 10, so code that switches on the kind
    // can tell a step apart.
    EXPECT_EQ(17, asData.GetCmdType());
    CDSCmdNewPageStep pageStep;
    pageStep.Init(1, 2, -5, 640, 480);
    CDSCmdNewPage& asPage = pageStep;
    EXPECT_EQ(640u, asPage.m_dwWidth);
    EXPECT_EQ(-5, pageStep.m_lStepID);
    EXPECT_EQ(15, asPage.GetCmdType());
}

TEST(DsCommand, TheFactoryMakesOnlyTheKindsCallersFill) {
    // Kinds 1, 2, 7, 15 and 16 have classes, yet the factory answers null for them as it does for
    // unknown numbers, so a caller must test the result.
    for (int kind : {1, 2, 5, 7, 15, 16, 18, -1})
        EXPECT_EQ(nullptr, CDSCmdFactory::CreateCmd(kind));
    std::unique_ptr<CDSCmdBase> bare(CDSCmdFactory::CreateCmd(0));
    EXPECT_EQ(0, bare->GetCmdType());
    std::unique_ptr<CDSCmdBase> data(CDSCmdFactory::CreateCmd(10));
    // Casting to a reference throws on a wrong type, so a mismatch fails the test instead of
    // dereferencing null.
    EXPECT_EQ(7, dynamic_cast<CDSCmdPageData&>(*data).m_nSupportDevice);
    std::unique_ptr<CDSCmdBase> step(CDSCmdFactory::CreateCmd(17));
    auto& stepData = dynamic_cast<CDSCmdPageStepData&>(*step);
    EXPECT_EQ(7, stepData.m_nSupportDevice);
    EXPECT_EQ(0, stepData.m_lStepID);
}
