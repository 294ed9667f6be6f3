#ifndef FT_TYPES_H
#define FT_TYPES_H

#include <cstring>

// What file transfer stores in shared data for every block, packed and little-endian: the
// data length twice, a flag that is always 0, and the data.
#pragma pack(push, 1)
struct _FT_DATA_BLOCK {
    enum { kHeaderSize = 9, kMaxData = 131072 };
    unsigned int m_length;
    unsigned int m_secondLength;
    unsigned char m_flag;
    unsigned char m_data[kMaxData];

    void Clear() {
        m_length = 0;
        m_secondLength = 0;
        m_flag = 0;
    }
    unsigned int WireSize() const { return kHeaderSize + (m_flag ? m_secondLength : m_length); }
};
#pragma pack(pop)

static_assert(sizeof(_FT_DATA_BLOCK) == 9 + 131072, "the block image is packed");

// One step for a pump: store a block (kind 1, with its image) or fetch one (kind 2).
struct TASK_ITEM {
    enum { kUpload = 1, kRetrieve = 2 };
    int m_kind = 0;
    unsigned int m_fileHandle = 0xFFFFFFFF;
    unsigned int m_blockHandle = 0xFFFFFFFF;
    unsigned int m_imageSize = _FT_DATA_BLOCK::kHeaderSize;  // what the image holds
    unsigned char* m_image = nullptr;                        // owned; kind 1 only

    TASK_ITEM(int aKind, unsigned int aFile, unsigned int aBlock)
        : m_kind(aKind), m_fileHandle(aFile), m_blockHandle(aBlock) {}
    ~TASK_ITEM() { delete[] m_image; }
    void SetImage(const _FT_DATA_BLOCK& aImage) {
        delete[] m_image;
        m_imageSize = aImage.WireSize();
        m_image = new unsigned char[m_imageSize];
        std::memcpy(m_image, &aImage, m_imageSize);
    }
    TASK_ITEM(const TASK_ITEM&) = delete;
    TASK_ITEM& operator=(const TASK_ITEM&) = delete;
};

// The engine's states.
enum FT_STATE : unsigned int {
    FT_STATE_CREATED = 256,
    FT_STATE_ENROLLED = 257,
    FT_STATE_LEFT = 258,
    FT_STATE_DROPPED = 259,
};

// The codes of file transfer's own.
enum FT_RESULT : int {
    FT_RESULT_TOO_LARGE = 10020,
    FT_RESULT_NO_FILE = 10021,
    FT_RESULT_NO_HANDLE = 10022,
    FT_RESULT_UNREADABLE = 10023,
};

enum FT_STATUS_REASON : int { FT_REASON_WITHDRAWN = 3, FT_REASON_CANCELLED = 4 };

#endif
