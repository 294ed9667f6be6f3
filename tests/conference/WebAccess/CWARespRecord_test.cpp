/*
 * Checks the text file in which CWARespRecord logs requests and their replies. Each test that
 * writes successfully does so to a fresh file named after itself, then reads the file back as
 * plain text. Together they pin down the entry layout, the masking of secrets, the size limit, and
 * how closing and reopening affect what is kept.
 */
#include "conference/WebAccess/CWARespRecord.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/LogCapture.h"

namespace {

std::string ReadAll(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class RespRecord : public testing::Test {
protected:
    // Entries append, so a file left by an earlier run would break the counts and offsets; it is
    // removed first. BRVK_RT_HOME must be set, as a std::string cannot be built from null.
    RespRecord() {
        path = std::string(getenv("BRVK_RT_HOME")) + "/record" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        unlink(path.c_str());
    }
    std::string path;
};

}  // namespace

TEST_F(RespRecord, EntriesAppendToAnOwnerOnlyFileWithSecretsMasked) {
    {
        // The inner scope destroys the record, and with it the open file, before the text is read.
        CWARespRecord record(path);
        record.Record(2, "cas/auth2?site=box&userName=ann&password=SECRET&service=CK",
                      "<r><cas:ticket>TGT-9</cas:ticket><name>ann</name></r>");
        record.Record(31, "remoteServlet?funcName=getConfList&token=abc", "<a/>");
    }
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    std::string text = ReadAll(path);
    EXPECT_EQ(std::string::npos, text.find("SECRET")) << text;
    EXPECT_EQ(std::string::npos, text.find("TGT-9")) << text;
    EXPECT_EQ(std::string::npos, text.find("abc")) << text;
    EXPECT_NE(std::string::npos,
              text.find(" requ:2, cas/auth2?site=box&userName=ann&password=***&service=CK\n\t"
                        "resp: <r><cas:ticket>***</cas:ticket><name>ann</name></r>\n"))
        << text;
    EXPECT_NE(std::string::npos,
              text.find(" requ:31, remoteServlet?funcName=getConfList&token=***\n\tresp: <a/>\n"))
        << text;
    // An entry has one tab, before "resp:", so two tabs mean exactly two entries.
    EXPECT_EQ(2u, std::count(text.begin(), text.end(), '\t'));
}

TEST_F(RespRecord, AnOverlongEntryIsCutTo8191BytesEndingInALineBreak) {
    LogCapture log;
    {
        CWARespRecord record(path);
        // The 10000-byte reply alone exceeds the limit; the 8191 bytes kept include the entry's
        // head and the final line break.
        record.Record(7, "q", std::string(10000, 'r'));
    }
    std::string text = ReadAll(path);
    EXPECT_EQ(8191u, text.size());
    EXPECT_EQ('\n', text.back());
    EXPECT_TRUE(log.Info().find("CResponseRecord::Record, string will be truncated. request=7") !=
                    std::string::npos ||
                log.ErrorHas("CResponseRecord::Record, string will be truncated. request=7"));
}

TEST_F(RespRecord, WriteFileClosesAndTheNextRecordReopensByName) {
    CWARespRecord record(path);
    EXPECT_EQ(0, record.WriteFile("head\n"));
    // The first call closed the file, so this one fails and its text is dropped.
    EXPECT_EQ(RT_ERROR_FAILURE, record.WriteFile("lost\n"));
    record.Record(1, "a", "b");
    std::string text = ReadAll(path);
    // "head" still at offset 0 shows that Record reopened the file for appending, without
    // truncating it.
    EXPECT_EQ(0u, text.find("head\n"));
    EXPECT_NE(std::string::npos, text.find(" requ:1, a\n\tresp: b\n"));
    EXPECT_EQ(std::string::npos, text.find("lost"));
}

TEST_F(RespRecord, AFileThatCannotOpenIsReportedAndNothingIsWritten) {
    LogCapture log;
    CWARespRecord record("/nonexistent_dir_xyz/r.txt");
    // Already logged by the constructor, before any entry is recorded.
    EXPECT_TRUE(log.ErrorHas("CResponseRecord::Open: can't open file:/nonexistent_dir_xyz/r.txt"));
    record.Record(3, "a", "b");
    EXPECT_TRUE(log.ErrorHas("CResponseRecord::Record: empty file. request=3"));
}
