#ifndef TEST_CONF_SERVER_FILES_H
#define TEST_CONF_SERVER_FILES_H

#include "support/TestConfServerState.h"

// The file-transfer session's part of the test conference server: its all-participants
// channel, on which offers, withdrawals and searches go to everyone. Server thread, under the
// server's lock.
namespace TestConfServerFiles {

// Adds the file-transfer session's default channel when `aSession` is one; else nothing.
void AddDefaultChannels(TestConfServerState& aState, TestConfSession& aSession,
                        const CBrenSID& aCreator);

}  // namespace TestConfServerFiles

#endif
