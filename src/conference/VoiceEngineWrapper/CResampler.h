#ifndef CRESAMPLER_H
#define CRESAMPLER_H

// An unfinished resampler that nothing constructs: it keeps its ratio and buffers and converts
// input to floats, but gives no output, and its `ok` is never set.
class CResampler {
public:
    CResampler(int inputRate, int channels, int outputRate, bool& ok);
    ~CResampler();

    bool Process(short* samples, int count, short*& out, int& outCount);

private:
    static constexpr int kFloatBytes = 40000;
    static constexpr int kShortBytes = 20000;

    [[maybe_unused]] double m_ratio;
    [[maybe_unused]] void* m_handle = nullptr;  // never set
    float* m_input;
    float* m_output;
    short* m_result;

    CResampler(const CResampler&) = delete;
    CResampler& operator=(const CResampler&) = delete;
};

#endif
