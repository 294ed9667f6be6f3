#ifndef RT_AES_IV_H
#define RT_AES_IV_H

// The AES initialisation vector shared by every RtCryptoEncrypt call. Peers and services
// decrypt our data only with the same value, so it is a setting ("SECURITY", "AES_IV":
// 32 hexadecimal digits in conf/brvk.ini) with a fixed default. It is never logged.

enum { RT_AES_IV_SIZE = 16 };

// Parses exactly 32 hexadecimal digits (either case) into iv; false leaves iv unchanged.
bool RtParseAesIv(const char* hex, unsigned char iv[RT_AES_IV_SIZE]);

// The process's vector: read from the configuration on first use, then kept.
const unsigned char* RtAesIv();

#endif
