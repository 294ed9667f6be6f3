/*
 * Looks up settings in an ini file below a home directory that an environment variable names, and
 * reports the running program's name. The typed getters all end in get_string_param, which opens,
 * scans and closes the file on each call, so an edit to the file shows at the next call. The
 * environment variable's name is process-wide state without a lock, so it should be set before
 * other threads read settings.
 */
#include "util/h/RtConfig.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kDefaultHome[] = "/tmp/";
const char kConfigFile[] = "conf/brvk.ini";
const size_t kHomeVarMax = 511;
const size_t kLineMax = 2047;
const size_t kCmdlineMax = 256;
const unsigned kNumberBufSize = 256;

char s_homeVar[kHomeVarMax + 1] = "BRVK_RT_HOME";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char* SkipBlanks(char* text) {
    while (IsBlank(*text)) ++text;
    return text;
}

// Trims [begin, end) in place and terminates it; returns the new beginning.
char* Trim(char* begin, char* end) {
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;
    *end = '\0';
    return begin;
}

// Reads one line, keeping at most kLineMax characters: the rest of a longer line is dropped
// so that its tail is never read as a line of its own.
bool ReadLine(FILE* file, char (&line)[kLineMax + 1]) {
    // The result is false only when the file ends before a single character is read: an empty line
    // still gives true, and so does a last line without a newline.
    size_t length = 0;
    bool any = false;
    int c;
    while ((c = getc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (length < kLineMax) line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    return any;
}

std::string ConfigPath() {
    std::string path = get_brvk_home_env();
    // back() needs a non-empty string, which get_brvk_home_env() ensures by falling back to
    // kDefaultHome.
    if (path.back() != '/') path += '/';
    return path + kConfigFile;
}

// Only a regular file of our own that nobody else may write is trusted.
FILE* OpenConfig() {
    int fd = open(ConfigPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    // The checks use the open descriptor, not the path, so they apply to the very file that is
    // read even if the path is replaced meanwhile.
    bool trusted = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                   (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    FILE* file = trusted ? fdopen(fd, "r") : nullptr;
    // After a successful fdopen() the descriptor belongs to the FILE and fclose() closes it; in
    // the other cases it must be closed here.
    if (!file) close(fd);
    return file;
}

// Finds key in section and copies its trimmed, unquoted value into out (cut to size - 1).
void FindValue(FILE* file, const char* section, const char* key, char* out, unsigned size) {
    char line[kLineMax + 1];
    bool inSection = false;
    while (ReadLine(file, line)) {
        if (*SkipBlanks(line) == '#') continue;
        char* open = strchr(line, '[');
        char* close = strchr(line, ']');
        if (open && close) {
            // Only the first section of that name is searched; the next header ends the search.
            if (inSection) return;
            inSection = open < close && strcasecmp(Trim(open + 1, close), section) == 0;
            continue;
        }
        char* equals = inSection ? strchr(line, '=') : nullptr;
        if (!equals) continue;
        char* valueEnd = equals + 1 + strlen(equals + 1);
        // Trim writes its terminator at the '=' or before it, so the value behind it stays intact.
        if (strcasecmp(Trim(line, equals), key) != 0) continue;
        char* value = Trim(equals + 1, valueEnd);
        size_t length = strlen(value);
        // Only an equal pair of quotes is removed, and a lone quote stays. Blanks inside the pair
        // go too: ' a ' in quotes becomes a.
        if (length >= 2 && (value[0] == '"' || value[0] == '\'') && value[length - 1] == value[0]) {
            value = Trim(value + 1, value + length - 1);
        }
        snprintf(out, size, "%s", value);
        return;
    }
}

std::string ReadExecName() {
    char path[64];
    snprintf(path, sizeof(path), "/proc/%d/cmdline", static_cast<int>(getpid()));
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string();
    char buf[kCmdlineMax + 1];
    size_t length = 0;
    while (length < kCmdlineMax) {
        ssize_t n = read(fd, buf + length, kCmdlineMax - length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        length += static_cast<size_t>(n);
    }
    close(fd);
    buf[length] = '\0';
    // cmdline separates the arguments with NUL characters, so the string ends after the first one.
    return std::string(buf);
}

std::string ProcessName() {
    std::string exec = get_exec_name();
    // Without a slash rfind() gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    std::string name = exec.substr(exec.rfind('/') + 1);
    return name.empty() ? "defproc" : name;
}

}  // namespace

void set_brvk_home_env(const char* name) {
    if (name) snprintf(s_homeVar, sizeof(s_homeVar), "%s", name);
}

void init_config(const char* name) {
    // A name that is too long is ignored and the previous one stays, whereas set_brvk_home_env()
    // would cut it.
    if (name && strlen(name) <= kHomeVarMax - 1) set_brvk_home_env(name);
}

const char* get_brvk_home_env() {
    const char* home = getenv(s_homeVar);
    return home && *home ? home : kDefaultHome;
}

const char* get_brvk_home_dir() { return get_brvk_home_env(); }

// Apart from a null or zero-sized buffer, out is emptied before anything can fail. A missing file,
// a missing key and an empty value all give false. One trailing semicolon is dropped, so "8080;"
// reads as "8080".
bool get_string_param(const char* section, const char* key, char* out, unsigned size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    if (!section || !key) return false;
    FILE* file = OpenConfig();
    if (!file) return false;
    FindValue(file, section, key, out, size);
    fclose(file);
    size_t length = strlen(out);
    if (length > 0 && out[length - 1] == ';') out[length - 1] = '\0';
    return out[0] != '\0';
}

int get_int_param(const char* section, const char* key) {
    char text[kNumberBufSize];
    if (!get_string_param(section, key, text, sizeof(text))) return 0;
    // Text that does not start with a number gives 0, the same as a missing key. Larger values are
    // clamped to the int range.
    long value = strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

uint16_t get_uint16_param(const char* section, const char* key) {
    return static_cast<uint16_t>(get_int_param(section, key));
}

uint32_t get_uint32_param(const char* section, const char* key) {
    char text[kNumberBufSize];
    if (!get_string_param(section, key, text, sizeof(text))) return 0;
    unsigned long long value = strtoull(text, nullptr, 10);
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

// The default applies only to a missing or empty value; other text than TRUE, such as "1" or
// "yes", gives false.
bool get_bool_param(const char* section, const char* key, unsigned char defaultValue) {
    char text[kNumberBufSize];
    if (!get_string_param(section, key, text, sizeof(text))) return defaultValue != 0;
    return strcasecmp(text, "TRUE") == 0;
}

namespace {
// Kept in plain arrays, so that the names still read right while the process exits and the
// logger is asked for them by late destructors.
struct NameText {
    explicit NameText(const std::string& text) {
        snprintf(m_text, sizeof(m_text), "%s", text.c_str());
    }
    char m_text[kCmdlineMax + 1];
};
}  // namespace

const char* get_exec_name() {
    static const NameText s_name(ReadExecName());
    return s_name.m_text;
}

const char* get_process_name() {
    static const NameText s_name(ProcessName());
    return s_name.m_text;
}
