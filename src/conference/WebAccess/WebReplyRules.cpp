/*
 * Turns a reply text into an element tree and reads result codes, texts and flags out of it. A
 * parser calls LoadReplyRoot first, with a document that must outlive the returned element because
 * it owns the tree, and then hands the root to the readers. The readers accept a null element and
 * treat it like a missing child.
 */
#include "conference/WebAccess/WebReplyRules.h"

#include <tinyxml.h>

#include <cstdlib>

#include "conference/WebAccess/WebCharset.h"
#include "conference/WebAccess/WebLastError.h"

const char kInvalidReplyText[] = "Invaild Response XML";

namespace {

// Far above the few levels of any reply, far below what the reader's recursion can take.
const int kMaxReplyDepth = 256;

// An upper bound of the element nesting, from the tags alone.
bool NestsTooDeep(const CRtString& aReply) {
    // "<a><b/></a>" takes the depth through 1, 2, 1 and 0.
    int depth = 0;
    for (size_t i = 0; i + 1 < aReply.size(); ++i) {
        if (aReply[i] == '<') {
            char next = aReply[i + 1];
            if (next == '/')
                --depth;
            else if (next != '?' && next != '!' && ++depth > kMaxReplyDepth)
                return true;
        } else if (aReply[i] == '/' && aReply[i + 1] == '>') {
            --depth;
        }
    }
    return false;
}

const TiXmlElement* Child(const TiXmlElement* aElement, const char* aName) {
    return aElement ? aElement->FirstChildElement(aName) : nullptr;
}

}  // namespace

TiXmlElement* LoadReplyRoot(TiXmlDocument& aDoc, const CRtString& aReply) {
    if (NestsTooDeep(aReply)) return nullptr;
    aDoc.Parse(aReply.c_str());
    if (aDoc.Error()) return nullptr;
    return aDoc.FirstChildElement();
}

CRtString GetText(const TiXmlElement* aElement, const char* aName) {
    const TiXmlElement* child = Child(aElement, aName);
    const char* text = child ? child->GetText() : nullptr;
    return UTF82Ascii(CRtString(text));
}

int GetDWORD(const TiXmlElement* aElement, const char* aName) {
    const TiXmlElement* child = Child(aElement, aName);
    if (!child) return -1;
    const char* text = child->GetText();
    // An element without text gives 0, unlike a missing one with its -1.
    return text ? atoi(text) : 0;
}

int GetBOOL(const TiXmlElement* aElement, const char* aName) {
    CRtString text = GetText(aElement, aName);
    return (text == "false" || text == "0") ? 0 : 1;
}

bool CheckNode(const TiXmlElement* aElement) { return aElement != nullptr; }

int ParseReturn(const TiXmlElement* aRoot) {
    int code = GetDWORD(aRoot, "return");
    if (code == 0) return 0;
    return code == 104 ? WA_ERROR_RETURN_104 : WA_ERROR_RETURN;
}

void ParseErrorMessage(const TiXmlElement* aRoot) { Error(GetText(aRoot, "ErrorMessage")); }

void StrReplace(CRtString& aText, const CRtString& aFrom, const CRtString& aTo) {
    // An empty search text matches at every position, so the loop would never end.
    if (aFrom.empty()) return;
    size_t at = aText.find(aFrom);
    while (at != CRtString::npos) {
        aText.replace(at, aFrom.size(), aTo);
        // Resuming behind the inserted text lets a replacement contain the search text: "a" to
        // "aa" ends after one pass.
        at = aText.find(aFrom, at + aTo.size());
    }
}
