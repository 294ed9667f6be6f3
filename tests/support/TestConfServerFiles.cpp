/*
 * Gives a file-transfer session its one default channel, built with a default identifier and the
 * creator passed in, and leaves sessions of other types as they are.
 */
#include "support/TestConfServerFiles.h"

namespace {

const unsigned short kFileSessionType = 8;
const char kAllChannel[] = "def_channel_all";
const unsigned char kAllChannelType = 30;

}  // namespace

void TestConfServerFiles::AddDefaultChannels(TestConfServerState& aState, TestConfSession& aSession,
                                             const CBrenSID& aCreator) {
    if (aSession.key.m_wType != kFileSessionType) return;
    CBrenChannel channel(CBrenSID(), aCreator, kAllChannelType, kAllChannel, 0);
    aState.AddChannel(aSession, channel);
}
