#ifndef CEM_DYNAMIC_BUFFER_H
#define CEM_DYNAMIC_BUFFER_H

#include <cstring>
#include <new>

// A zero-filled array that only ever grows; the memory archive's own storage.
template <class T>
class CEMDynamicBuffer {
public:
    explicit CEMDynamicBuffer(unsigned size) : m_pHead(nullptr), m_dwSize(0) { SetSize(size); }
    ~CEMDynamicBuffer() { Reset(); }

    CEMDynamicBuffer(const CEMDynamicBuffer&) = delete;
    CEMDynamicBuffer& operator=(const CEMDynamicBuffer&) = delete;

    // 1 when the buffer holds at least `size` elements afterwards, 0 when the allocation failed
    // (the old contents are then untouched).
    int SetSize(unsigned size) {
        if (m_dwSize >= size) return 1;
        T* head = new (std::nothrow) T[size];
        if (!head) return 0;
        memset(head, 0, sizeof(T) * size);
        if (m_pHead) memcpy(head, m_pHead, sizeof(T) * m_dwSize);
        delete[] m_pHead;
        m_pHead = head;
        m_dwSize = size;
        return 1;
    }

    void Reset() {
        delete[] m_pHead;
        m_pHead = nullptr;
        m_dwSize = 0;
    }

    T* GetHead() const { return m_pHead; }
    unsigned GetSize() const { return m_dwSize; }
    operator T*() const { return m_pHead; }

private:
    T* m_pHead;
    unsigned m_dwSize;
};

#endif
