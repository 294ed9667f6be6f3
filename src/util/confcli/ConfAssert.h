#ifndef CONF_ASSERT_H
#define CONF_ASSERT_H

#include "util/h/RtDebug.h"

// The session core's assertions name the module they belong to rather than the file that
// holds the code, so that their log lines stay the same when the code moves.
const char* const CONF_MODULE_CONNECTION = "../../../src/util/confcli/confconnection";
const char* const CONF_MODULE_CONFERENCE = "../../../src/util/confcli/conference";
const char* const CONF_MODULE_PROVIDER = "../../../src/util/confcli/confprovider";
const char* const CONF_MODULE_SESSION = "../../../src/util/confcli/confsession";

#define CONF_ASSERT_LOG(module, text) \
    RT_ERROR_TRACE((module) << ":" << __LINE__ << " Assert failed: " << (text))

// Logs the failed expression and returns rv from the calling function.
#define CONF_ASSERT_RETURN(module, expr, rv)   \
    do {                                        \
        if (!(expr)) {                          \
            CONF_ASSERT_LOG(module, #expr);     \
            return rv;                          \
        }                                       \
    } while (0)

#define CONF_ASSERT_RETURN_VOID(module, expr) \
    do {                                       \
        if (!(expr)) {                         \
            CONF_ASSERT_LOG(module, #expr);    \
            return;                            \
        }                                      \
    } while (0)

#endif
