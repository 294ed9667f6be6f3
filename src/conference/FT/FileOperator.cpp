/*
 * Gives block-wise file access over stdio streams. Open either reads an existing regular file or
 * creates a new one. Read and Write seek to an absolute offset each time, so no call depends on
 * where the last one stopped, and both return 0 when no file is open.
 */
#include "conference/FT/FileOperator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileOperatorT<PLATFORM_TYPE_STDIO>::Open(const char* aPath, int aMode) {
    Close();
    if (!aPath) return false;
    if (aMode == kOpenCreateNew) {
        // O_EXCL makes this fail when the path already exists, and 0600 limits the new file to its
        // owner.
        int fd = ::open(aPath, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        m_file = ::fdopen(fd, "w+b");
        if (!m_file) ::close(fd);
    } else {
        // Only a regular file has blocks to offer; a folder or a device does not.
        m_file = std::fopen(aPath, "rb");
        struct stat info;
        if (m_file && (::fstat(::fileno(m_file), &info) != 0 || !S_ISREG(info.st_mode))) Close();
    }
    return m_file != nullptr;
}

void FileOperatorT<PLATFORM_TYPE_STDIO>::Close() {
    if (!m_file) return;
    std::fclose(m_file);
    m_file = nullptr;
}

unsigned long FileOperatorT<PLATFORM_TYPE_STDIO>::Read(long aOffset, unsigned char* aBuffer,
                                                       unsigned long aLength) {
    if (!m_file || !aBuffer || std::fseek(m_file, aOffset, SEEK_SET) != 0) return 0;
    return std::fread(aBuffer, 1, aLength, m_file);
}

unsigned long FileOperatorT<PLATFORM_TYPE_STDIO>::Write(long aOffset, unsigned char* aData,
                                                        unsigned long aLength) {
    if (!m_file || (!aData && aLength) || std::fseek(m_file, aOffset, SEEK_SET) != 0) return 0;
    unsigned long written = std::fwrite(aData, 1, aLength, m_file);
    // The flush brings a buffered write error to light now, so the caller gets 0 instead of a
    // count that never reached the file.
    return std::fflush(m_file) == 0 ? written : 0;
}

bool FileOperatorT<PLATFORM_TYPE_STDIO>::isExist(const char* aPath, int) {
    struct stat info;
    return aPath && ::stat(aPath, &info) == 0;
}

FileOperator* GetFileOperatorInstance() { return Creator<PLATFORM_TYPE_STDIO>::Create(); }
