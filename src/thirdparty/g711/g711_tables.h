#ifndef G711_TABLES_H
#define G711_TABLES_H

// The coder's tables, written by g711_table_gen at build time. The encoding tables are indexed
// by the sample's top 14 bits taken as unsigned, (sample >> 2) & 0x3FFF, so that 0 to 8191 hold
// the values 0 to 8191 and 8192 to 16383 the values -8192 to -1.
// Hidden: only the four coding functions leave the shared library.

#define G711_HIDDEN __attribute__((visibility("hidden")))

extern const unsigned char linear2ulaw_tab[16384] G711_HIDDEN;
extern const unsigned char linear2alaw_tab[16384] G711_HIDDEN;
extern const short ulaw2linear_tab[256] G711_HIDDEN;
extern const short alaw2linear_tab[256] G711_HIDDEN;

#endif
