#ifndef RT_HTTP_VERSION_H
#define RT_HTTP_VERSION_H

// The HTTP version of a head: 10 for HTTP/1.0, 11 for HTTP/1.1, 0 while not set.
typedef int CRtHttpVersion;

const CRtHttpVersion HTTP_VERSION_1_0 = 10;
const CRtHttpVersion HTTP_VERSION_1_1 = 11;

#endif
