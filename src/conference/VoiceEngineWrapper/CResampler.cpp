#include "conference/VoiceEngineWrapper/CResampler.h"

CResampler::CResampler(int inputRate, int, int outputRate, bool& ok)
    : m_ratio(inputRate ? static_cast<double>(outputRate) / inputRate : 0),
      m_input(new float[kFloatBytes / sizeof(float)]),
      m_output(new float[kFloatBytes / sizeof(float)]),
      m_result(new short[kShortBytes / sizeof(short)]) {
    ok = false;
}

CResampler::~CResampler() {
    delete[] m_input;
    delete[] m_output;
    delete[] m_result;
}

bool CResampler::Process(short* samples, int count, short*& out, int& outCount) {
    out = nullptr;
    outCount = 0;
    const int capacity = static_cast<int>(kFloatBytes / sizeof(float));
    for (int i = 0; samples && i < count && i < capacity; ++i) m_input[i] = samples[i] / 32768.0f;
    return false;
}
