#ifndef WEB_ACCESS_KEY_H
#define WEB_ACCESS_KEY_H

#include "util/h/RtString.h"

// The AES-256 key text under which the login password travels to the site: 32 lower-case
// hexadecimal characters whose bytes are the key. The site holds the same text, so it is a
// setting ("WEBACCESS", "AES_KEY" in conf/brvk.ini) with a fixed default. Never logged.
CRtString WebAccessKey();

// Whether a text has the key's form.
bool IsWebAccessKeyText(const CRtString& aText);

#endif
