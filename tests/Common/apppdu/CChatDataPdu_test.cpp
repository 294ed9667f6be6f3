/*
 * Tests two formats: the chat message PDU, encoded into and decoded from message blocks, and
 * CBrenUserInfo, which packs a typed value into a string. Expected bytes are written by hand, so a
 * change of field order, width or byte order shows up. Both report 0 for success and
 * RT_ERROR_FAILURE for refusal.
 */
#include "Common/apppdu/CChatDataPdu.h"

#include <gtest/gtest.h>

#include "Common/apppdu/CBrenUserInfo.h"
#include "support/PduTestBlocks.h"
#include "support/WireBytes.h"

TEST(ChatPdu, MessageEncodesItsFiveFieldsAndGetLengthIsExact) {
    CChatDataPdu chat;
    chat.m_bBroadcast = 1;
    chat.m_cSender = "Bob";
    chat.m_cMessage = "hello";
    CRtMessageBlock block(chat.GetLength());
    ASSERT_EQ(0, chat.Encode(block));
    // The notify code and the extra text are left at their defaults, 0 and empty, and still go
    // out. The size is 1 + (2 + 3) + (2 + 5) + 1 + 2 = 16 bytes.
    Bytes expected = WireBytes().u8(1).str("Bob").str("hello").u8(0).str("").Bytes();
    EXPECT_EQ(expected, Flatten(block));
    EXPECT_EQ(16u, chat.GetLength());
    EXPECT_EQ(16u, expected.size());
}

TEST(ChatPdu, AnyNonzeroFlagByteReadsAsBroadcast) {
    Bytes wire = WireBytes().u8(7).str("Bob").str("hi").u8(3).str("x").Bytes();
    ReceivedBlock received(wire);
    CChatDataPdu chat;
    ASSERT_EQ(0, chat.Decode(received.Block()));
    // The flag is normalised, so 7 reads as 1, while the notify code keeps its exact value of 3.
    EXPECT_EQ(1, chat.m_bBroadcast);
    EXPECT_EQ("Bob", chat.m_cSender);
    EXPECT_EQ("hi", chat.m_cMessage);
    EXPECT_EQ(3, chat.m_byNotifyCode);
    EXPECT_EQ("x", chat.m_cExtraText);
}

TEST(ChatPdu, EveryTruncationFailsAndATextTooLongForTheWireIsRefused) {
    Bytes wire = WireBytes().u8(1).str("Bob").str("hi").u8(0).str("x").Bytes();
    for (size_t cut = 0; cut < wire.size(); ++cut) {
        SCOPED_TRACE(cut);
        ReceivedBlock received(wire, cut);
        CChatDataPdu chat;
        EXPECT_EQ(RT_ERROR_FAILURE, chat.Decode(received.Block()));
    }
    CChatDataPdu chat;
    // 0x7FFF is 32767 bytes. The two-byte length could count that many, but Encode must already
    // fail.
    chat.m_cMessage = CRtString(std::string(0x7FFF, 'm'));
    CRtMessageBlock block(chat.GetLength());
    EXPECT_EQ(RT_ERROR_FAILURE, chat.Encode(block));
}

TEST(UserInfo, U32PacksIntoFiveBytesAndBack) {
    unsigned char type = 0;
    unsigned int value = 0x01020304;
    CRtString packed;
    ASSERT_EQ(0, CBrenUserInfo::Encode(type, &value, packed));
    // A type byte of 0 comes first, then the value with its lowest byte first. The explicit size
    // of 5 keeps the leading zero in the string.
    EXPECT_EQ(std::string("\x00\x04\x03\x02\x01", 5), packed);

    unsigned char typeOut = 9;
    unsigned int valueOut = 0;
    ASSERT_EQ(0, CBrenUserInfo::Decode(packed, typeOut, &valueOut));
    EXPECT_EQ(0, typeOut);
    EXPECT_EQ(0x01020304u, valueOut);
}

TEST(UserInfo, OtherTypesAndEmptyInputAreRefusedAndShortValuesReadAsZero) {
    unsigned char type = 1;
    unsigned int value = 5;
    CRtString packed("unchanged");
    EXPECT_EQ(RT_ERROR_FAILURE, CBrenUserInfo::Encode(type, &value, packed));
    // A refused type must leave the output string untouched.
    EXPECT_EQ("unchanged", packed);

    unsigned char typeOut = 9;
    EXPECT_EQ(RT_ERROR_FAILURE, CBrenUserInfo::Decode(CRtString(), typeOut, &value));
    EXPECT_EQ(
        RT_ERROR_FAILURE,
        CBrenUserInfo::Decode(CRtString(std::string("\x01\x04\x03\x02\x01", 5)), typeOut, &value));
    // One value byte out of four is not an error: the call succeeds and gives 0, not the 4 that is
    // present.
    EXPECT_EQ(0, CBrenUserInfo::Decode(CRtString(std::string("\x00\x04", 2)), typeOut, &value));
    EXPECT_EQ(0u, value);
    EXPECT_EQ(0, typeOut);
}
