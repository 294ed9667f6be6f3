/*
 * Relays video calls one to one to a borrowed component, adding only a null check. The pointer is
 * set in the constructor and never changes, so a facade built without a component stays inert for
 * its whole life. It has no thread switch and takes no lock, so calls from different threads can
 * enter the component at the same time.
 */
#include "conference/IOSAdapter/CAdapterVideo.h"

CAdapterVideo::CAdapterVideo(IVideo* aVideo) : m_pVideo(aVideo) {}

CAdapterVideo::~CAdapterVideo() {}

void CAdapterVideo::InitializeMyVideo(int aWidth, int aHeight, int aFrameRate) {
    if (m_pVideo) m_pVideo->InitializeMyVideo(aWidth, aHeight, aFrameRate);
}

// The frame is neither copied nor checked here; pointer, length and sizes arrive at the component
// exactly as given, and the bytes must stay valid until this returns.
void CAdapterVideo::SendMyVideoData(const unsigned char* aData, int aLength, bool aKeyFrame,
                                    int aWidth, int aHeight, bool aFlag) {
    if (m_pVideo) m_pVideo->SendMyVideoData(aData, aLength, aKeyFrame, aWidth, aHeight, aFlag);
}

void CAdapterVideo::CloseMyVideo() {
    if (m_pVideo) m_pVideo->CloseMyVideo();
}

void CAdapterVideo::OpenMyVideo() {
    if (m_pVideo) m_pVideo->OpenMyVideo();
}

void CAdapterVideo::OpenVideo(unsigned long aChannel) {
    if (m_pVideo) m_pVideo->OpenVideo(aChannel);
}

void CAdapterVideo::CloseVideo(unsigned long aChannel) {
    if (m_pVideo) m_pVideo->CloseVideo(aChannel);
}

void CAdapterVideo::SetVideoSync(unsigned long aChannel, int aValue) {
    if (m_pVideo) m_pVideo->SetVideoSync(aChannel, aValue);
}

void CAdapterVideo::EXchange(int aFirst, int aSecond) {
    if (m_pVideo) m_pVideo->EXchange(aFirst, aSecond);
}

void CAdapterVideo::SetLiveVideo(unsigned long aChannel, int aValue) {
    if (m_pVideo) m_pVideo->SetLiveVideo(aChannel, aValue);
}

void CAdapterVideo::SetHardDecoder(unsigned long aChannel, bool aHard) {
    if (m_pVideo) m_pVideo->SetHardDecoder(aChannel, aHard);
}

void CAdapterVideo::CreateLocalChannel(int aValue) {
    if (m_pVideo) m_pVideo->CreateLocalChannel(aValue);
}

void CAdapterVideo::RemoveLocalChannel(unsigned long aChannel) {
    if (m_pVideo) m_pVideo->RemoveLocalChannel(aChannel);
}

void CAdapterVideo::SetLocalChannelPaused(bool aPaused) {
    if (m_pVideo) m_pVideo->SetLocalChannelPaused(aPaused);
}
