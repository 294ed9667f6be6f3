/*
 * Exercises the cache's two disk files: CInfoFile, which stores a description and then a block
 * table behind a four-byte header, and CDiskFile, which stores raw bytes at given offsets. Files
 * are written through one object and checked as raw bytes, or laid down as raw bytes and read back
 * through the class, so both directions are tied to the exact layout. The description goes in
 * before the table, because its length decides where the table starts.
 */
#include "util/filemanager/CInfoFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/BrenWire.h"
#include "support/FileCacheFixture.h"

namespace {

std::string FileBytes(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const unsigned char* U(const std::string& aText) {
    return reinterpret_cast<const unsigned char*>(aText.data());
}

class CInfoFileTest : public FileCacheFixture {
protected:
    std::string Path(const char* aName) { return std::string(Manager()->GetDataDir()) + aName; }
};

TEST_F(CInfoFileTest, TheLayoutIsHeaderLengthsAndPayloadsAndIsNeverTruncated) {
    std::string path = Path("layout.sdi");
    CRtAutoPtr<CInfoFile> file(new CInfoFile(CRtString(path)));
    // No description has been written yet, so the table has no position and the call is refused.
    EXPECT_EQ(10015, file->WriteBlockInfo(U("x"), 1));
    const std::string info(20, 'i'), table(30, 't');
    ASSERT_EQ(0, file->WriteFileInfo(U(info), 20));
    ASSERT_EQ(0, file->WriteBlockInfo(U(table), 30));
    EXPECT_EQ("IFSD" + wire::Le32(20) + info + wire::Le32(30) + table, FileBytes(path));

    // Ten bytes shorter: the table moves forward and its old last ten bytes stay behind it.
    ASSERT_EQ(0, file->WriteFileInfo(U(info), 10));
    ASSERT_EQ(0, file->WriteBlockInfo(U(table), 30));
    std::string bytes = FileBytes(path);
    // 62 bytes is still the first round's size. The second round ends at 18 + 34 = 52, since the
    // table now starts at 4 + 4 + 10 = 18, and the ten bytes after it are left over.
    EXPECT_EQ(8u + 20 + 4 + 30, bytes.size());
    EXPECT_EQ(wire::Le32(30) + table, bytes.substr(18, 34));

    CRtAutoPtr<CInfoFile> reader(new CInfoFile(CRtString(path)));
    unsigned char buffer[64] = {0};
    unsigned length = sizeof(buffer);
    ASSERT_EQ(0, reader->ReaddFileInfo(buffer, length));
    EXPECT_EQ(10u, length);
    // A null buffer with length 0 is a size query: the call succeeds and sets length to 30, which
    // lets a caller allocate before the real read.
    length = 0;
    ASSERT_EQ(0, reader->ReaddBlockInfo(nullptr, length));
    EXPECT_EQ(30u, length);
    length = sizeof(buffer);
    ASSERT_EQ(0, reader->ReaddBlockInfo(buffer, length));
    EXPECT_EQ(table, std::string(reinterpret_cast<char*>(buffer), 30));
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(CInfoFileTest, ForeignOrShortFilesAreRefused) {
    // The sized string keeps the two zero bytes of the short header, which a plain literal would
    // cut off. The last case needs 65 bytes against a 64-byte buffer, one too many.
    struct Case {
        const char* name;
        std::string bytes;
        int result;
    } cases[] = {
        {"empty", "", 10006},
        {"three bytes", "IFS", 10006},
        {"another header", "SDIF" + wire::Le32(1) + "x", 10015},
        {"a two-character header", std::string("IF\0\0", 4) + wire::Le32(1) + "x", 10015},
        {"a zero-length description", "IFSD" + wire::Le32(0), 10008},
        {"a description longer than the buffer", "IFSD" + wire::Le32(65) + std::string(65, 'x'),
         10015},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Path("foreign.sdi");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        CRtAutoPtr<CInfoFile> file(new CInfoFile(CRtString(path)));
        unsigned char buffer[64];
        unsigned length = sizeof(buffer);
        EXPECT_EQ(c.result, file->ReaddFileInfo(buffer, length));
    }
}

TEST_F(CInfoFileTest, TheDataFileReopensAfterAFailureAndNeverFollowsALink) {
    std::string path = Path("data.sdd");
    CRtAutoPtr<CDiskFile> file(new CDiskFile(CRtString(path)));
    unsigned char buffer[8];
    unsigned length = 8;
    // Missing: made empty by the access, which then runs into its end.
    EXPECT_EQ(10006, file->ReaddData(buffer, 0, length));
    EXPECT_EQ(0, access(path.c_str(), F_OK));
    ASSERT_EQ(0, file->WriteData(U("abcdefgh"), 0, 8, 1));
    ASSERT_EQ(0, file->ReaddData(buffer, 0, length));
    EXPECT_EQ("abcdefgh", std::string(reinterpret_cast<char*>(buffer), 8));
    EXPECT_EQ(10008, file->WriteData(U(""), 0, 0, 1));
    // Removing twice succeeds both times, so a file that is already gone is no error. Open with 0
    // then reports 10006 instead of making the file anew.
    EXPECT_EQ(0, file->RemoveMee());
    EXPECT_EQ(0, file->RemoveMee());
    EXPECT_EQ(10006, file->Open(CRtString(path), 0));

    std::string outside = std::string(getenv("BRVK_RT_HOME")) + "/target";
    std::ofstream(outside) << "untouched";
    std::string link = Path("link.sdd");
    ASSERT_EQ(0, symlink(outside.c_str(), link.c_str()));
    CRtAutoPtr<CDiskFile> linked(new CDiskFile(CRtString(link)));
    EXPECT_NE(0, linked->WriteData(U("x"), 0, 1, 1));
    // The error code alone would not show that the target was left alone, so its bytes are
    // compared too.
    EXPECT_EQ("untouched", FileBytes(outside));
    unlink(link.c_str());
}

}  // namespace
