/*
 * Checks that CreateInstance makes a packetiser reporting its own codec for 40, 42, 45 and 46, and
 * answers the other codecs tried with -1, null and a log line.
 */
#include "conference/rtppac/IBrnAudioPkt.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

TEST(IBrnAudioPkt, CreateInstanceMakesThePacketisersOfKnownCodecsOnly) {
    struct Case {
        int codec;
        int result;
    } cases[] = {
        {42, 0},  {45, 0}, {46, 0},  {40, 0},
        {41, -1}, {0, -1}, {-1, -1}, {110, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        LogCapture log;
        // A junk value, so the null check below proves that a failing CreateInstance overwrites
        // the pointer.
        IBrnAudioPkt* packetiser = reinterpret_cast<IBrnAudioPkt*>(0x1);
        EXPECT_EQ(c.result, IBrnAudioPkt::CreateInstance(c.codec, packetiser));
        if (c.result == 0) {
            ASSERT_NE(nullptr, packetiser);
            EXPECT_EQ(c.codec, packetiser->GetCodecType());
        } else {
            EXPECT_EQ(nullptr, packetiser);
            EXPECT_TRUE(log.InfoHas("IBrnAudioPkt::CreateInstance, no packetiser for codec=" +
                                    std::to_string(c.codec)))
                << log.Info();
        }
        // Null for the refused codecs, which must be accepted.
        IBrnAudioPkt::DestoryInstance(packetiser);
    }
    IBrnAudioPkt::DestoryInstance(nullptr);
}
