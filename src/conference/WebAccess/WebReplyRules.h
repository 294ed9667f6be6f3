#ifndef WEB_REPLY_RULES_H
#define WEB_REPLY_RULES_H

#include "util/h/RtString.h"

class TiXmlDocument;
class TiXmlElement;

// Result codes of the reply parsers, the web-service client's family.
enum {
    WA_ERROR_BAD_REPLY = 4001,       // not XML, or a required element missing
    WA_ERROR_AUTH = 4002,            // login or password change refused
    WA_ERROR_RETURN = 4005,          // a non-zero return code that no table maps
    WA_ERROR_RETURN_104 = 4010,
    WA_ERROR_JOIN_REFUSED_10 = 4017,
    WA_ERROR_JOIN_REFUSED_18 = 4021,
};

extern const char kInvalidReplyText[];  // "Invaild Response XML", spelled as the SDK reports it

// Reads a reply into aDoc and returns its first element; null for a reply that is not XML,
// holds no element or nests deeper than any reply of the site, which would otherwise run the
// recursive reader off the stack.
TiXmlElement* LoadReplyRoot(TiXmlDocument& aDoc, const CRtString& aReply);

// Readers of a named child: its text (empty when missing); its text as atoi reads it, -1 when
// missing; 0 for exactly "false" or "0", 1 otherwise (a missing child included).
CRtString GetText(const TiXmlElement* aElement, const char* aName);
int GetDWORD(const TiXmlElement* aElement, const char* aName);
int GetBOOL(const TiXmlElement* aElement, const char* aName);
bool CheckNode(const TiXmlElement* aElement);

// "return" of the root: 0 gives 0, 104 gives 4010, anything else (missing too) 4005.
int ParseReturn(const TiXmlElement* aRoot);
// Sets the last error text to the root's "ErrorMessage".
void ParseErrorMessage(const TiXmlElement* aRoot);

// Replaces every occurrence of aFrom, left to right; inserted text is never searched again.
void StrReplace(CRtString& aText, const CRtString& aFrom, const CRtString& aTo);

#endif
