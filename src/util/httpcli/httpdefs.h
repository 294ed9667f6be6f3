#ifndef HTTPDEFS_H
#define HTTPDEFS_H

// Results of site requests, next to the framework's codes.
#define SITE_ERROR_INVALID_URL 4001     // URL rejected, or the server answered 404
#define SITE_ERROR_INVALID_PROXY 4002   // invalid proxy, or the channel could not be made or opened
#define SITE_ERROR_CONNECT_FAILED 4003  // the connection could not be made
#define SITE_ERROR_REDIRECT 4004        // 301 or 302: the content is the new address

#endif
