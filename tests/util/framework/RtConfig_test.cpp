#include "util/h/RtConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Writes conf/brvk.ini below the process's private home with the given mode.
class ConfigFile : public testing::Test {
protected:
    static std::string Path() { return std::string(get_brvk_home_dir()) + "/conf/brvk.ini"; }

    static void Write(const std::string& text, mode_t mode = 0600) {
        mkdir((std::string(get_brvk_home_dir()) + "/conf").c_str(), 0700);
        unlink(Path().c_str());
        std::ofstream(Path()) << text;
        ASSERT_EQ(0, chmod(Path().c_str(), mode));
    }

    static std::string Read(const char* section, const char* key, unsigned size = 512) {
        std::string out(size, '#');
        bool found = get_string_param(section, key, &out[0], size);
        out.resize(out.find('\0') == std::string::npos ? size : out.find('\0'));
        EXPECT_EQ(found, !out.empty()) << key;
        return out;
    }
};

const char kSample[] =
    "key1 = outside\n"
    "[ log ]\n"
    "\t  # [not a header] key1 = commented\n"
    "   \t  \r\n"
    "Key1 = plain\n"
    "quoted_double = \"hello world\"\n"
    "quoted_single = '  spaced '\n"
    "semi = value;\n"
    "quoted_semi = \"abc\";\n"
    "lonely = \"\n"
    "no equals sign here\n"
    "dup = first\n"
    "dup = second\n"
    "empty =   \n"
    "int_neg = -7\n"
    "int_trail = 12abc\n"
    "int_word = abc\n"
    "big16 = 70000\n"
    "minus16 = -1\n"
    "big32 = 4000000000\n"
    "bool_one = 1\n"
    "bool_lower = true\n"
    "bool_mixed = TrUe\n"
    "[other]\n"
    "only_other = 5\n"
    "[LOG]\n"
    "later = x\n";

struct LookupCase {
    const char* section;
    const char* key;
    const char* value;
};

TEST_F(ConfigFile, LookupFollowsSectionsCommentsQuotesAndSemicolons) {
    Write(kSample);
    const LookupCase cases[] = {
        {"LOG", "KEY1", "plain"},  // comment and blank lines before it are skipped
        {"log", "quoted_double", "hello world"},
        {"LOG", "quoted_single", "spaced"},
        {"LOG", "semi", "value"},
        {"LOG", "quoted_semi", "\"abc\""},  // the quote test sees the ";"
        {"LOG", "lonely", "\""},
        {"LOG", "dup", "first"},
        {"LOG", "empty", ""},
        {"LOG", "later", ""},  // a second section of the same name is never reached
        {"LOG", "only_other", ""},
        {"other", "only_other", "5"},
        {"other", "key1", ""},
        {"missing", "key1", ""},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(c.value, Read(c.section, c.key)) << c.section << "/" << c.key;
    }
}

TEST_F(ConfigFile, ValueIsCutToTheBufferAndLongLinesNeverSpillIntoTheNext) {
    std::string longLine = "filler=" + std::string(2100, 'x') + "tail=bad";
    Write("[LOG]\n" + longLine + "\nafter = ok\nkey = plain\n");
    EXPECT_EQ("pla", Read("LOG", "key", 4));
    EXPECT_EQ(std::string(2047 - 7, 'x'), Read("LOG", "filler", 4096));
    EXPECT_EQ("", Read("LOG", "tail"));
    EXPECT_EQ("ok", Read("LOG", "after"));
    char one[1] = {'#'};
    EXPECT_FALSE(get_string_param("LOG", "key", one, 1));
    EXPECT_EQ('\0', one[0]);
    EXPECT_FALSE(get_string_param("LOG", "key", nullptr, 16));
}

TEST_F(ConfigFile, TypedReadersParseOrFallBack) {
    Write(kSample);
    EXPECT_EQ(-7, get_int_param("LOG", "int_neg"));
    EXPECT_EQ(12, get_int_param("LOG", "int_trail"));
    EXPECT_EQ(0, get_int_param("LOG", "int_word"));
    EXPECT_EQ(0, get_int_param("LOG", "missing"));
    EXPECT_EQ(4464, get_uint16_param("LOG", "big16"));
    EXPECT_EQ(65535, get_uint16_param("LOG", "minus16"));
    EXPECT_EQ(0, get_uint16_param("LOG", "missing"));
    EXPECT_EQ(4000000000u, get_uint32_param("LOG", "big32"));
    EXPECT_EQ(0u, get_uint32_param("LOG", "missing"));

    struct BoolCase {
        const char* key;
        unsigned char defaultValue;
        bool expected;
    };
    const BoolCase bools[] = {
        {"bool_one", 1, false}, {"bool_lower", 0, true}, {"bool_mixed", 0, true},
        {"missing", 1, true},   {"missing", 0, false},   {"empty", 1, true},
    };
    for (const BoolCase& c : bools) {
        EXPECT_EQ(c.expected, get_bool_param("LOG", c.key, c.defaultValue)) << c.key;
    }
}

TEST_F(ConfigFile, FileThatOthersMayWriteIsIgnored) {
    struct ModeCase {
        mode_t mode;
        bool trusted;
    };
    const ModeCase modes[] = {{0600, true}, {0644, true}, {0664, false}, {0646, false}};
    for (const ModeCase& c : modes) {
        Write("[LOG]\nkey = plain\nnumber = 3\n", c.mode);
        EXPECT_EQ(c.trusted ? "plain" : "", Read("LOG", "key")) << std::oct << c.mode;
        EXPECT_EQ(c.trusted ? 3 : 0, get_int_param("LOG", "number")) << std::oct << c.mode;
    }
}

TEST_F(ConfigFile, FileOwnedBySomeoneElseIsIgnored) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another user";
    Write("[LOG]\nkey = plain\n");
    ASSERT_EQ(0, chown(Path().c_str(), 65534, 65534));
    EXPECT_EQ("", Read("LOG", "key"));
}

TEST_F(ConfigFile, MissingEmptyOrMalformedFileGivesDefaults) {
    const std::string bodies[] = {"", "\n\n", "[LOG\nkey = 3\n", std::string("\0\xff[]=\x01", 7)};
    for (const std::string& body : bodies) {
        Write(body);
        EXPECT_EQ(0, get_int_param("LOG", "key"));
        EXPECT_TRUE(get_bool_param("LOG", "key", 1));
    }
    unlink(Path().c_str());
    EXPECT_EQ("", Read("LOG", "key"));
    ASSERT_EQ(0, mkdir(Path().c_str(), 0700));  // a directory where the file should be
    EXPECT_EQ("", Read("LOG", "key"));
    rmdir(Path().c_str());
}

TEST_F(ConfigFile, HomeComesFromTheNamedVariableWithASlashAddedWhenMissing) {
    std::string home = get_brvk_home_dir();
    Write("[LOG]\nkey = plain\n");

    setenv("CONFKIT_OTHER_HOME", (home + "/").c_str(), 1);
    set_brvk_home_env("CONFKIT_OTHER_HOME");
    EXPECT_EQ(home + "/", get_brvk_home_env());
    EXPECT_EQ("plain", Read("LOG", "key"));

    init_config(std::string(511, 'V').c_str());  // too long: ignored
    EXPECT_EQ(home + "/", get_brvk_home_dir());
    init_config(nullptr);
    EXPECT_EQ(home + "/", get_brvk_home_dir());

    init_config("CONFKIT_UNSET_HOME");
    unsetenv("CONFKIT_UNSET_HOME");
    EXPECT_STREQ("/tmp/", get_brvk_home_env());
    setenv("CONFKIT_UNSET_HOME", "", 1);
    EXPECT_STREQ("/tmp/", get_brvk_home_env());

    set_brvk_home_env("BRVK_RT_HOME");
    EXPECT_EQ(home, get_brvk_home_dir());
    EXPECT_EQ("plain", Read("LOG", "key"));  // no trailing slash: one is added
}

TEST(ExecName, IsTheProgramPathAndItsLastComponent) {
    EXPECT_STREQ(program_invocation_name, get_exec_name());
    EXPECT_STREQ(program_invocation_short_name, get_process_name());
}

}  // namespace
