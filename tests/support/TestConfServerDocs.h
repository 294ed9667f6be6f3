#ifndef TEST_CONF_SERVER_DOCS_H
#define TEST_CONF_SERVER_DOCS_H

#include "support/TestConfServerState.h"

// The document session's part of the test conference server: its default channels, which
// the document-sharing components send on. Server thread.
namespace TestConfServerDocs {

// Adds the document session's default channels when `aSession` is one; else nothing.
void AddDefaultChannels(TestConfServerState& aState, TestConfSession& aSession,
                        const CBrenSID& aCreator);

}  // namespace TestConfServerDocs

#endif
