#ifndef RT_DEFINES_H
#define RT_DEFINES_H

// Result codes of the framework. Every operation that can fail returns one; 0 is success.
typedef int RtResult;

#define RT_OK 0
#define RT_ERROR_BASE 10000
#define RT_ERROR_FAILURE 10001              // generic failure of a platform call, wrong thread
#define RT_ERROR_NOT_INITIALIZED 10002      // not open, already stopped or closed
#define RT_ERROR_ALREADY_INITIALIZED 10003  // already created, started or launched
#define RT_ERROR_NOT_IMPLEMENTED 10004      // not supported by this kind of object
#define RT_ERROR_NULL_POINTER 10005         // a needed object is absent
#define RT_ERROR_UNEXPECTED 10006           // an operating-system or file operation failed
#define RT_ERROR_OUT_OF_MEMORY 10007
#define RT_ERROR_INVALID_ARG 10008
#define RT_ERROR_NOT_AVAILABLE 10009
#define RT_ERROR_WOULD_BLOCK_IN_PROGRESS 10010  // completes later, asynchronously
#define RT_ERROR_NOT_FOUND 10011
#define RT_ERROR_FOUND 10012               // already exists or already registered
#define RT_ERROR_PARTIAL_DATA 10013        // partial, or would block: try again later
#define RT_ERROR_TIMEOUT 10014
#define RT_ERROR_INVALID_STATE 10015

inline bool RT_SUCCEEDED(RtResult rv) { return rv == RT_OK; }
inline bool RT_FAILED(RtResult rv) { return rv != RT_OK; }

#endif
