#include "support/TestConfServerDocs.h"

namespace {
const unsigned short kDocumentSessionType = 256;
const char* const kDocumentChannels[] = {"def_channel_alluser", "def_channel_all"};
const unsigned char kDocumentChannelType = 30;
}  // namespace

void TestConfServerDocs::AddDefaultChannels(TestConfServerState& aState, TestConfSession& aSession,
                                            const CBrenSID& aCreator) {
    if (aSession.key.m_wType != kDocumentSessionType) return;
    for (const char* name : kDocumentChannels) {
        CBrenChannel channel(CBrenSID(), aCreator, kDocumentChannelType, name, 0);
        aState.AddChannel(aSession, channel);
    }
}
