#ifndef FILE_OPERATOR_H
#define FILE_OPERATOR_H

#include <cstdio>

// File access of offers and downloads. One owner and one thread at a time.
class FileOperator {
public:
    // How Open treats the path: an offer reads an existing file and never changes it; a
    // download creates a file that did not exist and refuses one that does, so that a user's
    // file is never truncated or appended to.
    enum OpenMode { kOpenRead = 0, kOpenCreateNew = 1 };

    virtual bool Open(const char* aPath, int aMode) = 0;
    virtual void Close() = 0;
    virtual unsigned long Read(long aOffset, unsigned char* aBuffer, unsigned long aLength) = 0;
    virtual unsigned long Write(long aOffset, unsigned char* aData, unsigned long aLength) = 0;
    virtual bool isExist(const char* aPath, int aUnused) = 0;
    virtual ~FileOperator() {}
};

enum PlatformType { PLATFORM_TYPE_STDIO = 1 };

template <PlatformType kPlatform>
class FileOperatorT;

// Standard C files.
template <>
class FileOperatorT<PLATFORM_TYPE_STDIO> : public FileOperator {
public:
    FileOperatorT() : m_file(nullptr) {}
    ~FileOperatorT() override { Close(); }

    bool Open(const char* aPath, int aMode) override;
    void Close() override;
    unsigned long Read(long aOffset, unsigned char* aBuffer, unsigned long aLength) override;
    unsigned long Write(long aOffset, unsigned char* aData, unsigned long aLength) override;
    bool isExist(const char* aPath, int aUnused) override;

private:
    FILE* m_file;

    FileOperatorT(const FileOperatorT&) = delete;
    FileOperatorT& operator=(const FileOperatorT&) = delete;
};

template <PlatformType kPlatform>
struct Creator {
    static FileOperator* Create() { return new FileOperatorT<kPlatform>; }
};

// A new operator for every caller, owned by the caller.
FileOperator* GetFileOperatorInstance();

#endif
