/*
 * Gives the program static access to the conference's parts, all reached through the root
 * CConferenceInstance. Setters store one pointer in the shared _sinks record and hand that record
 * to the root; getters ask the root each time, so no facade pointer is kept here.
 */
#include "conference/IOSAdapter/CConferenceInstance.h"
#include "h/SDKInterfaces/interfaces.h"

// Zero-filled when the library is loaded; the client's pointers stay across releaseSDK.
tagConfComponentSinks ConfComponents::_sinks;

namespace {

CConferenceInstance* Root() { return CConferenceInstance::GetConferenceInstance(); }

}  // namespace

IConfClient* ConfComponents::GetConfClientInstance() { return Root()->GetClient(); }

// The whole record goes over on each change, so replacing one sink leaves the others as they were
// set before. The record is updated first, since the root is given its new content.
void ConfComponents::setChatSink(IChatSink* aSink) {
    _sinks.m_pChatSink = aSink;
    Root()->SetSinks(_sinks);
}

void ConfComponents::setConfClient(IConfClientSink* aSink) {
    _sinks.m_pConfClientSink = aSink;
    Root()->SetSinks(_sinks);
}

void ConfComponents::setAudioSink(IAudioSink* aSink) {
    _sinks.m_pAudioSink = aSink;
    Root()->SetSinks(_sinks);
}

void ConfComponents::setVideoSink(IVideoSink* aSink) {
    _sinks.m_pVideoSink = aSink;
    Root()->SetSinks(_sinks);
}

void ConfComponents::setDsSink(IDsSink* aSink) {
    _sinks.m_pDsSink = aSink;
    Root()->SetSinks(_sinks);
}

void ConfComponents::setAsSink(IASSink* aSink) {
    _sinks.m_pAsSink = aSink;
    Root()->SetSinks(_sinks);
}

void ConfComponents::setFtSink(IFtSink* aSink) {
    _sinks.m_pFtSink = aSink;
    Root()->SetSinks(_sinks);
}

IConfClient* ConfComponents::getConfClient() { return Root()->GetClient(); }

IChat* ConfComponents::getChat() { return Root()->GetChat(); }

IAudio* ConfComponents::getAudio() { return Root()->GetAudio(); }

IVideo* ConfComponents::getVideo() { return Root()->GetVideo(); }

IDs* ConfComponents::getDs() { return Root()->GetDs(); }

IFt* ConfComponents::getFt() { return Root()->GetFt(); }

// No root accessor stands behind this one: the result is null in every state, and callers must
// check it before use.
IAS* ConfComponents::getAs() { return nullptr; }
