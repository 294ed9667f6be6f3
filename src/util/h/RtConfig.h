#ifndef RT_CONFIG_H
#define RT_CONFIG_H

#include <cstdint>

// The library's home directory and its one configuration file, "conf/brvk.ini" below it.
// Every lookup reads the file anew, so edits take effect at the next lookup. A file that is
// not owned by the effective user, or that group or others may write, is ignored: anyone who
// could plant settings could otherwise redirect the log directory.
// The home variable's name may be replaced at start-up only, before other threads read it.

// Replaces the name of the environment variable that holds the home (at most 511 characters).
void set_brvk_home_env(const char* name);

// The same, but only for a name that is not NULL and at most 510 characters long.
void init_config(const char* name);

// The home directory: the variable's value, or "/tmp/" when it is unset or empty. Never NULL.
const char* get_brvk_home_env();
const char* get_brvk_home_dir();

// Copies the value of key in section into out (cut to size - 1 characters, always terminated;
// the empty text when not found). True when a non-empty value was found.
bool get_string_param(const char* section, const char* key, char* out, unsigned size);

// Typed readers over get_string_param; 0 (or the default) when the key is missing or empty.
int get_int_param(const char* section, const char* key);
uint16_t get_uint16_param(const char* section, const char* key);
uint32_t get_uint32_param(const char* section, const char* key);
// True only for "TRUE" in any case; any other non-empty value is false.
bool get_bool_param(const char* section, const char* key, unsigned char defaultValue);

// The program path as started, read once from the process's command line ("" if unreadable).
const char* get_exec_name();
// The last path component of get_exec_name(), or "defproc" when there is none.
const char* get_process_name();

#endif
