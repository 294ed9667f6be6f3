#include "conference/FT/CDownloadFileList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "conference/FT/FileOperator.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

namespace {
const int kPartialNameTries = 100;

CRtString PartialName(const CRtString& aPath) {
    static std::atomic<unsigned int> counter{0};
    return aPath + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}
}  // namespace

CDownloadFileList::CDownloadFileList(const CBrenSID& aSource, const CRtString& aName,
                                     unsigned int aFileHandle, unsigned int aFileSize,
                                     unsigned int aStartBlockHandle, unsigned int aBlockCount)
    : m_source(aSource),
      m_fileHandle(aFileHandle),
      m_fileName(aName),
      m_fileSize(aFileSize),
      m_startBlockHandle(aStartBlockHandle),
      m_blockCount(aBlockCount),
      m_finishedBlock(0),
      m_currentBlock(0xFFFFFFFF),
      m_valid(true),
      m_open(false),
      m_announcedAgain(false),
      m_file(nullptr) {}

// An unfinished file is of no use to anyone: it goes with the download.
CDownloadFileList::~CDownloadFileList() { Cancel(); }

void CDownloadFileList::ReleaseFile() {
    if (!m_file) return;
    m_file->Close();
    delete m_file;
    m_file = nullptr;
}

int CDownloadFileList::Init(const CRtString& aPath) {
    Cancel();
    m_fileName = aPath;
    m_file = GetFileOperatorInstance();
    for (int i = 0; i < kPartialNameTries && !m_open; ++i) {
        m_partialPath = PartialName(aPath);
        m_open = m_file->Open(m_partialPath.c_str(), FileOperator::kOpenCreateNew);
    }
    if (m_open) return RT_OK;
    RT_ERROR_TRACE("CDownloadFile::Init, cannot create a file beside " << aPath);
    ReleaseFile();
    m_partialPath.clear();
    return RT_ERROR_FAILURE;
}

int CDownloadFileList::Write(unsigned int, unsigned int aBlock, unsigned char* aData,
                             unsigned int& aLength, unsigned short& aPercent) {
    RT_INFO_TRACE("CDownloadFile::Write,dwBlockHandle:" << aBlock << ",dwLen:" << aLength
                                                        << ",nPercent:" << aPercent);
    aPercent = 0;
    if (!m_valid) return RT_ERROR_FAILURE;
    const unsigned long long last =
        static_cast<unsigned long long>(m_startBlockHandle) + m_blockCount;
    if (!m_file || !m_open || aBlock < m_startBlockHandle || aBlock >= last)
        return RT_ERROR_INVALID_STATE;
    if (m_written.count(aBlock)) return RT_ERROR_FOUND;
    if (m_file->Write(GetFilePos(aBlock), aData, aLength) != aLength) {
        RT_ERROR_TRACE("CDownloadFile::Write, write failed, block " << aBlock);
        return RT_ERROR_FAILURE;
    }
    m_written[aBlock] = aLength;
    aPercent = static_cast<unsigned short>(static_cast<double>(m_blockCount - StillNeed()) * 100 /
                                           m_blockCount);
    m_currentBlock = aBlock;
    if (StillNeed() != 0) return RT_ERROR_PARTIAL_DATA;
    return Finish();
}

int CDownloadFileList::Finish() {
    ReleaseFile();
    m_written.clear();
    m_open = false;
    const CRtString partial = m_partialPath;
    m_partialPath.clear();
    if (std::rename(partial.c_str(), m_fileName.c_str()) == 0) return RT_OK;
    RT_ERROR_TRACE("CDownloadFile::Write, cannot move the file to " << m_fileName);
    RemoveFile(partial.c_str());
    return RT_ERROR_FAILURE;
}

unsigned int CDownloadFileList::GetFilePos(unsigned int aBlock) const {
    unsigned long long position = 0;
    for (const auto& entry : m_written) {
        if (entry.first > aBlock) break;
        position += entry.second;
    }
    return static_cast<unsigned int>(position);
}

int CDownloadFileList::Cancel() {
    if (m_file) {
        ReleaseFile();
        RemoveFile(m_partialPath.c_str());
        m_written.clear();
    }
    m_partialPath.clear();
    m_open = false;
    return RT_OK;
}

bool CDownloadFileList::RemoveFile(const char* aPath) {
    struct stat info;
    if (!aPath || ::stat(aPath, &info) != 0) return false;
    ::chmod(aPath, 0600);
    return std::remove(aPath) == 0;
}
