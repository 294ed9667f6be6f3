#ifndef C_VIDEO_DATA_H
#define C_VIDEO_DATA_H

// One queued video packet: an owned copy of its bytes and, for sent packets, its priority.
class CVideoData {
public:
    // A null source or zero length gives an empty record.
    CVideoData(const unsigned char* bytes, int length, int priority);
    ~CVideoData();

    const unsigned char* GetData() const { return m_pData; }
    int GetLength() const { return m_length; }
    int GetPriority() const { return m_priority; }

private:
    int m_length;
    unsigned char* m_pData;
    int m_priority;

    CVideoData(const CVideoData&) = delete;
    CVideoData& operator=(const CVideoData&) = delete;
};

#endif
