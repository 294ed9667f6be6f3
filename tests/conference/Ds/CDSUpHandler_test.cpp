/*
 * Checks how calls travel up the handler chain from a page through its document to a top handler.
 * Each link passes a call to the one above it, and a chain that ends early answers with a failure
 * code, or with null for the roster. The chain is first tried without a top and then again after
 * one is attached to the document, with the page itself left unchanged.
 */
#include "conference/Ds/CDSUpHandler.h"

#include <gtest/gtest.h>

#include "conference/Ds/CDSCmdSync.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/DsModelDoubles.h"
#include "util/h/RtDefines.h"
#include "util/h/RtString.h"

using namespace dsmodel;

TEST(DsUpHandler, AChainWithoutItsTopAnswersFailureAndNoRoster) {
    CDSDocment document;  // no document manager above it
    CDSPage page(&document);
    CDSCmdSync command;
    unsigned file = 0, outLen = 0;
    unsigned char byte = 0;
    EXPECT_EQ(nullptr, page.GetDsRosterInfo());
    EXPECT_EQ(RT_ERROR_FAILURE, page.SendData(1, &byte));
    EXPECT_EQ(RT_ERROR_FAILURE, page.OnCommand(&command));
    EXPECT_EQ(RT_ERROR_FAILURE, page.GetOption(1, nullptr));
    EXPECT_EQ(RT_ERROR_FAILURE, page.EncryptData(&byte, 1, &byte, outLen));
    EXPECT_EQ(RT_ERROR_FAILURE, page.DecryptData(&byte, 1, &byte, outLen));
    EXPECT_EQ(RT_ERROR_FAILURE, page.SetFirstShareData(1, 1));
    EXPECT_EQ(RT_ERROR_FAILURE, page.AllocFileHandle(file, CRtString("x"), 1, 1));
    EXPECT_EQ(RT_ERROR_FAILURE, page.SendShareData(1, 1, 1, &byte, 1));
    EXPECT_EQ(RT_ERROR_FAILURE, page.RetrieveShareData(1, 1, 1, 0, 0));
    EXPECT_EQ(RT_ERROR_FAILURE, page.CancelAllShareData(1));
    EXPECT_EQ(RT_ERROR_FAILURE, page.CancelAllRetriveData(1, 1));

    // With the top in place the page's call reaches it through the document.
    RecordingTop top(0x01100100);
    document.SetUpHandler(&top);
    EXPECT_EQ(0, page.OnCommand(&command));
    // The recording top answers with the sum of the first three arguments, so 14 shows that they
    // and the result passed through both links.
    EXPECT_EQ(9 + 2 + 3, page.SendShareData(9, 2, 3, &byte, 1));
    EXPECT_EQ(0x01100100u, static_cast<unsigned>(page.GetDsRosterInfo()->GetNodeId()));
    // One entry, the kind of the sync command: the earlier call without a top was not kept for
    // later delivery.
    EXPECT_EQ(std::vector<int>{14}, top.kinds);
}
