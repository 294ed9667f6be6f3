#include "util/h/RtBase64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EncodeCase {
    std::string bytes;
    const char* text;
};

// RFC 4648 section 10, and bytes that use the last letters of the alphabet.
const EncodeCase kEncodeCases[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {std::string("\0", 1), "AA=="},
    {"\xfb\xff", "+/8="},
    {"\xff\xfe\xfd", "//79"},
};

struct DecodeCase {
    const char* text;
    std::string bytes;
};

const DecodeCase kDecodeCases[] = {
    {"Zm9vYmFy", "foobar"},
    {"Zm9vYg==", "foob"},
    {"Zm9vYmE=", "fooba"},
    {" \t Zm9v", "foo"},    // leading blanks are skipped
    {"Zm9v=YmFy", "foo"},   // the first "=" ends the text
    {"Zm9v\nYmFy", "foo"},  // so does a line break
    {"Zm9v YmFy", "foo"},   // and an inner blank
    {"=Zm9v", ""},          // a text that begins with "=" is empty
    {"", ""},
    {"Zg", "f"},    // two leftover characters give one byte
    {"Zm8", "fo"},  // three give two
    {"Z", ""},      // one gives nothing
    {"Zm9vY", "foo"},
    {"AA==", std::string("\0", 1)},
    {"+/8=", "\xfb\xff"},
    {"//79", "\xff\xfe\xfd"},
};

}  // namespace

TEST(Base64, EncodesEachGroupOfThreeIntoFourCharactersFilledWithEquals) {
    for (const EncodeCase& c : kEncodeCases) {
        SCOPED_TRACE(c.text);
        CRtString out("left over");
        RtBase64Encode(c.bytes.data(), unsigned(c.bytes.size()), &out);
        EXPECT_EQ(c.text, out);
    }
}

TEST(Base64, DecodesTheLeadingRunOfAlphabetCharacters) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.text);
        CRtString out("left over");
        RtBase64Decode(c.text, &out);
        EXPECT_EQ(c.bytes, out);
    }
    CRtString out("left over");
    RtBase64Decode(nullptr, &out);
    EXPECT_TRUE(out.empty());
}

TEST(Base64, EveryByteValueSurvivesTheRoundTripAtEveryLength) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (size_t length = 0; length <= all.size(); ++length) {
        CRtString text, bytes;
        RtBase64Encode(all.data(), unsigned(length), &text);
        EXPECT_EQ((length + 2) / 3 * 4, text.size());
        RtBase64Decode(text.c_str(), &bytes);
        EXPECT_EQ(all.substr(0, length), bytes) << "length " << length;
    }
}
