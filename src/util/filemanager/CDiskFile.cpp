/*
 * Gives positioned reads and writes on one cached file through a stdio stream that is opened when
 * first needed. WriteData and ReaddData go through IsOpen, which opens m_path if there is no
 * stream, then seek and move the whole length as one item. A failed step ends in FailedStep, which
 * closes the stream, so the next access starts with a new one. m_pFile is null exactly while the
 * file is closed.
 */
#include "util/filemanager/CDiskFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "util/filemanager/CFileManager.h"
#include "util/h/RtDebug.h"

namespace {
// Cached documents are this user's: a new file is 0600 whatever the umask, and a link planted
// in the cache folder is never followed.
FILE* OpenStream(const char* aPath, bool aCreate) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a link; links in the
    // folders before it are still followed.
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW;
    if (aCreate) flags |= O_CREAT | O_TRUNC;
    int fd = open(aPath, flags, S_IRUSR | S_IWUSR);
    if (fd < 0) return nullptr;
    // fdopen does not truncate even with "wb+"; O_TRUNC above has done that. Both modes allow
    // reading and writing.
    FILE* file = fdopen(fd, aCreate ? "wb+" : "rb+");
    // A failed fdopen leaves the descriptor open, so it would leak without this close.
    if (!file) close(fd);
    return file;
}
}  // namespace

CDiskFile::CDiskFile(const CRtString& aPath) : m_path(aPath), m_pFile(nullptr) {
    RT_INFO_TRACE_THIS("CDiskFile::CDiskFile, filename=" << m_path);
}

CDiskFile::~CDiskFile() {
    RT_INFO_TRACE_THIS("CDiskFile::~CDiskFile, filename=" << m_path);
    Close();
}

// Tries the existing file first, because the creating open truncates and would wipe cached blocks.
// The old stream is closed before either try, but m_path changes on success only, so after a
// failure the object still names its former file.
int CDiskFile::Open(const CRtString& aPath, int aCreate) {
    RT_INFO_TRACE_THIS("CDiskFile::Open, filename=" << aPath);
    if (aPath.empty()) {
        RT_ERROR_TRACE_THIS("CDiskFile::Open. FileName is Empty.");
        return RT_ERROR_INVALID_ARG;
    }
    Close();
    m_pFile = OpenStream(aPath.c_str(), false);
    if (!m_pFile && aCreate) m_pFile = OpenStream(aPath.c_str(), true);
    if (m_pFile) {
        m_path = aPath;
        return RT_OK;
    }
    RT_ERROR_TRACE_THIS("CDiskFile::Open. "
                        << "fopen Failed. error=" << errno << " Filename=" << aPath);
    return RT_ERROR_UNEXPECTED;
}

int CDiskFile::Close() {
    if (m_pFile) {
        fclose(m_pFile);
        m_pFile = nullptr;
    }
    return RT_OK;
}

// More than a query: it opens, and if need be creates, the file at m_path. Nothing is opened
// unless the manager reports the data directory as private, after one CheckDirectory if it did not
// at first.
int CDiskFile::IsOpen() {
    if (m_pFile) return 1;
    if (!m_path.empty() && !CFileManager::Instance()->IsDataDirPrivate())
        CFileManager::Instance()->CheckDirectory();
    if (!m_path.empty() && CFileManager::Instance()->IsDataDirPrivate()) {
        Open(m_path, 1);
        if (!m_pFile) {
            // The folder may have gone although it was reported private, so it is checked again
            // and the open tried once more, without a loop.
            CFileManager::Instance()->CheckDirectory();
            Open(m_path, 1);
        }
    }
    if (m_pFile) return 1;
    RT_ERROR_TRACE_THIS("CDiskFile::IsOpen. File cann't open, filename=" << m_path);
    return 0;
}

int CDiskFile::WriteData(const unsigned char* aBuffer, long long aOffset, unsigned int aLength,
                         int aFlush) {
    RT_INFO_TRACE_THIS("CDiskFile::WriteData, filename=" << m_path << " dwLength=" << aLength
                                                         << " dwOffset="
                                                         << static_cast<unsigned>(aOffset));
    if (!aBuffer || aLength == 0) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: lpBuffer && dwLength >0");
        return RT_ERROR_INVALID_ARG;
    }
    if (!IsOpen()) {
        RT_ERROR_TRACE_THIS("CDiskFile::WriteData. Can't Open File.");
        return RT_ERROR_UNEXPECTED;
    }
    // The seek is needed even at the right position: C requires one between a read and a write on
    // the same stream.
    if (fseeko(m_pFile, aOffset, SEEK_SET) != 0) {
        return FailedStep("CDiskFile::WriteData. fseek", "filename", aLength, aOffset);
    }
    // With one item of aLength bytes the result is 1 for a whole write and 0 for a partial one.
    if (fwrite(aBuffer, aLength, 1, m_pFile) != 1) {
        return FailedStep("CDiskFile::WriteData. fwrite", "filename", aLength, aOffset);
    }
    // A buffered write is only done once it reaches the file: a full disk shows here.
    if (aFlush && fflush(m_pFile) != 0) {
        return FailedStep("CDiskFile::WriteData. fwrite", "filename", aLength, aOffset);
    }
    return RT_OK;
}

int CDiskFile::ReaddData(unsigned char* aBuffer, long long aOffset, unsigned int& aLength) {
    RT_INFO_TRACE_THIS("CDiskFile::ReaddData, filename=" << m_path << " dwLength=" << aLength
                                                         << " dwOffset="
                                                         << static_cast<unsigned>(aOffset));
    if (!aBuffer || aLength == 0) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: lpBuffer && dwLength>0");
        return RT_ERROR_INVALID_ARG;
    }
    if (!IsOpen()) {
        RT_ERROR_TRACE_THIS("CDiskFile::ReaddData.");
        return RT_ERROR_UNEXPECTED;
    }
    if (fseeko(m_pFile, aOffset, SEEK_SET) != 0) {
        return FailedStep("CDiskFile::ReaddData. fseek", "fileName", aLength, aOffset);
    }
    // A short read counts as a failure: 100 bytes asked at offset 950 of a 1000-byte file gives 0
    // items, though 50 bytes may already be in aBuffer.
    if (fread(aBuffer, aLength, 1, m_pFile) != 1) {
        return FailedStep("CDiskFile::ReaddData. fread", "fileName", aLength, aOffset);
    }
    return RT_OK;
}

int CDiskFile::FailedStep(const char* aStep, const char* aNameKey, unsigned int aLength,
                          long long aOffset) {
    // The error must be read before Close, which ends the stream and nulls m_pFile. It is 0 for a
    // read that ran into the end of the file, since ferror does not report that.
    int error = ferror(m_pFile);
    clearerr(m_pFile);
    Close();
    RT_ERROR_TRACE_THIS(aStep << " Failed. Error Ret: " << error << " " << aNameKey << "=" << m_path
                              << " dwLength=" << aLength << " dwOffset=" << aOffset);
    return RT_ERROR_UNEXPECTED;
}

// Unlike the reads and writes it does not open a closed file, which has nothing to flush.
int CDiskFile::FlushData() {
    if (!m_pFile) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: m_pFile");
        return RT_ERROR_INVALID_STATE;
    }
    fflush(m_pFile);
    return RT_OK;
}

int CDiskFile::RemoveMee() {
    RT_INFO_TRACE_THIS("CDiskFile::RemoveMee, filename=" << m_path);
    Close();
    struct stat st;
    // lstat looks at the link itself, so even a dangling link is found and removed. A missing file
    // counts as removed. m_path stays set, so a later read or write creates the file anew.
    if (lstat(m_path.c_str(), &st) == 0) {
        int rv = unlink(m_path.c_str());
        if (rv != 0) {
            RT_ERROR_TRACE_THIS("CDiskFile::RemoveMee. "
                                << "unlink Failed. Error Ret: " << rv << " Filename=" << m_path);
            return RT_ERROR_UNEXPECTED;
        }
    }
    return RT_OK;
}
