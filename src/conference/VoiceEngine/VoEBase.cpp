/*
 * Forwards engine and channel control to the VoiceEngine it was made from, returning the engine's
 * results unchanged.
 */
#include "conference/VoiceEngine/VoEBase.h"

#include "conference/VoiceEngine/VoiceEngine.h"

namespace voe {

VoEBase* VoEBase::GetInterface(VoiceEngine* engine) {
    // A null engine gives a null interface, so callers must check before use.
    return engine ? new VoEBase(*engine) : nullptr;
}

int VoEBase::Release() {
    // Ends this view only; the engine and its channels carry on.
    delete this;
    return 0;
}

int VoEBase::Init() { return m_engine.Init(); }
int VoEBase::Terminate() { return m_engine.Terminate(); }
int VoEBase::CreateChannel() { return m_engine.CreateChannel(); }
int VoEBase::DeleteChannel(int channel) { return m_engine.DeleteChannel(channel); }
int VoEBase::StartSend(int channel) { return m_engine.StartSend(channel); }
int VoEBase::StopSend(int channel) { return m_engine.StopSend(channel); }
int VoEBase::StartPlayout(int channel) { return m_engine.StartPlayout(channel); }
int VoEBase::StopPlayout(int channel) { return m_engine.StopPlayout(channel); }

}  // namespace voe
