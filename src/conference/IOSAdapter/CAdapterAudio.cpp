/*
 * Passes audio calls to a borrowed component, moving two of them to the main thread first.
 * OpenAudio and SetStatus test the thread: off the main thread they bind themselves to this object
 * and post, so the same method runs a second time there and then takes its direct branch. The
 * remaining calls go straight through on whatever thread they arrive. A posted call holds a bare
 * pointer to the facade, which must therefore still exist when the queue runs it.
 */
#include "conference/IOSAdapter/CAdapterAudio.h"

#include "util/h/Bind.h"
#include "util/h/RtDebug.h"

CAdapterAudio::CAdapterAudio(CRtThread* aMainThread, IAudio* aAudio)
    : m_switch(aMainThread), m_pAudio(aAudio) {}

CAdapterAudio::~CAdapterAudio() {}

int CAdapterAudio::OpenAudio(int aValue) {
    // The component's own answer comes back only on this path; a posted call returns the queueing
    // result, where 0 means queued and not yet opened.
    if (m_switch.IsOnMainThread()) return m_pAudio ? m_pAudio->OpenAudio(aValue) : 0;
    RT_INFO_TRACE("CAdapterAudio::OpenAudio,GetThreadID()" << m_switch.GetMainThreadId());
    return m_switch.Switch2MainThread(Bind::bind(this, &CAdapterAudio::OpenAudio, aValue),
                                      CAdapterBase::kPost);
}

void CAdapterAudio::SetStatus(int aStatus) {
    if (m_switch.IsOnMainThread()) {
        if (m_pAudio) m_pAudio->SetStatus(aStatus);
        return;
    }
    RT_INFO_TRACE("CAdapterAudio::SetStatus,GetThreadID()" << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(Bind::bind(this, &CAdapterAudio::SetStatus, aStatus),
                               CAdapterBase::kPost);
}

void CAdapterAudio::SetConfData(IConfData*) {}

// Without a component neither the buffer nor the length is written, so the caller should set
// *aLength beforehand.
void CAdapterAudio::GetAudioData(unsigned char* aBuffer, int* aLength) {
    if (m_pAudio) m_pAudio->GetAudioData(aBuffer, aLength);
}

int CAdapterAudio::SendData(const unsigned char* aData, int aLength) {
    return m_pAudio ? m_pAudio->SendData(aData, aLength) : 0;
}

void CAdapterAudio::SetIsStartAudio(bool aStart) {
    if (m_pAudio) m_pAudio->SetIsStartAudio(aStart);
}

// The && stops at a null component, which leaves aCount as the caller had it.
bool CAdapterAudio::GetRecordDeviceNum(int& aCount) {
    return m_pAudio && m_pAudio->GetRecordDeviceNum(aCount);
}

bool CAdapterAudio::GetRecordDeviceName(int aIndex, char* aName) {
    return m_pAudio && m_pAudio->GetRecordDeviceName(aIndex, aName);
}

bool CAdapterAudio::SetRecordDevice(int aIndex) {
    return m_pAudio && m_pAudio->SetRecordDevice(aIndex);
}

bool CAdapterAudio::GetPlayoutDeviceNum(int& aCount) {
    return m_pAudio && m_pAudio->GetPlayoutDeviceNum(aCount);
}

bool CAdapterAudio::GetPlayoutDeviceName(int aIndex, char* aName) {
    return m_pAudio && m_pAudio->GetPlayoutDeviceName(aIndex, aName);
}

bool CAdapterAudio::SetPlayoutDevice(int aIndex) {
    return m_pAudio && m_pAudio->SetPlayoutDevice(aIndex);
}

bool CAdapterAudio::SetPlayoutVolume(int aVolume) {
    return m_pAudio && m_pAudio->SetPlayoutVolume(aVolume);
}

int CAdapterAudio::GetPlayoutVolume() { return m_pAudio ? m_pAudio->GetPlayoutVolume() : 0; }

bool CAdapterAudio::SetRecordVolume(int aVolume) {
    return m_pAudio && m_pAudio->SetRecordVolume(aVolume);
}

int CAdapterAudio::GetRecordVolume() { return m_pAudio ? m_pAudio->GetRecordVolume() : 0; }
