/*
 * Checks two MD5 interfaces against the same reference digests: one leaves the result in its
 * context, the other writes it to a buffer from the caller. Each is wrapped in a function of the
 * same shape, so one loop can run the vectors through both in chunks of several sizes. Separate
 * tests cover the one-shot calls, negative counts and the state of the context after MD5Final.
 */
#include "util/security/RtMD5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/HexText.h"
#include "util/security/MD5.h"

namespace {

// Digest of data fed in chunks of at most `chunk` bytes (0 feeds it at once).
typedef std::string (*ChunkedDigest)(const std::string& data, size_t chunk);

template <typename Feed>
void FeedInChunks(const std::string& data, size_t chunk, Feed feed) {
    // Chunk 0 becomes the full length, and at least 1 so that the step is never zero. Empty data
    // makes no call to feed, so its digest comes from the init and final steps alone. For 80 bytes
    // in chunks of 63, feed gets 63 and then 17.
    if (chunk == 0) chunk = std::max<size_t>(data.size(), 1);
    for (size_t at = 0; at < data.size(); at += chunk) {
        feed(data.data() + at, std::min(chunk, data.size() - at));
    }
}

std::string ContextDigestFamily(const std::string& data, size_t chunk) {
    RtMD5Context context;
    RtMD5Init(&context);
    // The update call below takes a pointer with its const cast away, so it is given a private
    // copy and the shared vectors cannot be changed through it.
    std::string copy = data;
    FeedInChunks(copy, chunk, [&](const char* p, size_t n) {
        RtMD5Update(&context, const_cast<char*>(p), int(n));
    });
    RtMD5Final(&context);
    return ToHex(context.digest, sizeof(context.digest));
}

std::string CallerBufferFamily(const std::string& data, size_t chunk) {
    MD5Context context;
    MD5Init(&context);
    FeedInChunks(data, chunk,
                 [&](const char* p, size_t n) { MD5Update(&context, p, unsigned(n)); });
    unsigned char digest[16];
    MD5Final(digest, &context);
    return ToHex(digest, sizeof(digest));
}

struct Family {
    const char* name;
    ChunkedDigest digest;
};

const Family kFamilies[] = {{"ContextDigest", ContextDigestFamily},
                            {"CallerBuffer", CallerBufferFamily}};

struct Vector {
    std::string input;
    const char* digest;
};

// RFC 1321, appendix A.5, plus the customary million "a".
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
     "0",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
};

// MD5 works on 64-byte blocks, so these sizes feed one byte under, exactly one and one byte over a
// block. With 63, the second feed has to complete a partly filled block.
const size_t kChunks[] = {0, 1, 63, 64, 65};

}  // namespace

TEST(MD5, BothFamiliesGiveTheReferenceDigestsWhateverTheFeedingChunks) {
    for (const Family& family : kFamilies) {
        for (const Vector& vector : kVectors) {
            for (size_t chunk : kChunks) {
                SCOPED_TRACE(std::string(family.name) + " length " +
                             std::to_string(vector.input.size()) + " chunk " +
                             std::to_string(chunk));
                EXPECT_EQ(vector.digest, family.digest(vector.input, chunk));
            }
        }
    }
}

TEST(MD5, OneShotFormsGiveTheReferenceDigests) {
    for (const Vector& vector : kVectors) {
        SCOPED_TRACE(vector.input.size());
        unsigned char out[16];
        EXPECT_EQ(out, RtMD5(vector.input.data(), vector.input.size(), out));
        EXPECT_EQ(vector.digest, ToHex(out, 16));

        // Without a buffer the digest is reached through the returned pointer alone. It is read
        // before the next digest call and is not freed here.
        unsigned char* shared = RtMD5(vector.input.data(), vector.input.size(), nullptr);
        ASSERT_NE(nullptr, shared);
        EXPECT_EQ(vector.digest, ToHex(shared, 16));

        MD5(vector.input.data(), int(vector.input.size()), out);
        EXPECT_EQ(vector.digest, ToHex(out, 16));
    }
}

TEST(MD5, NegativeCountsAddNothing) {
    char text[] = "abc";
    RtMD5Context context;
    RtMD5Init(&context);
    // Taken as unsigned, -1 would be a huge count. It must leave the context as it was, which then
    // gives the digest of the empty message.
    RtMD5Update(&context, text, -1);
    RtMD5Final(&context);
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", ToHex(context.digest, 16));

    unsigned char out[16];
    MD5(text, -5, out);
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", ToHex(out, 16));
}

TEST(MD5, CallerBufferFinalClearsTheContext) {
    MD5Context context;
    MD5Init(&context);
    MD5Update(&context, "abc", 3);
    unsigned char digest[16];
    MD5Final(digest, &context);

    // Zeroing with memset also covers any padding, so memcmp can compare the whole structure. The
    // check therefore fails if MD5Final leaves even one byte of its state behind.
    MD5Context cleared;
    memset(&cleared, 0, sizeof(cleared));
    EXPECT_EQ(0, memcmp(&cleared, &context, sizeof(context)));
}
