/*
 * Appends request and response pairs to a log file, masking secrets before an entry is formatted.
 * Record builds each entry in the fixed m_line buffer, flushes it and leaves the file open, while
 * WriteFile appends its text and closes the file. The name outlives the handle, so a later Record
 * reopens the same file.
 */
#include "conference/WebAccess/CWARespRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "conference/WebAccess/WebFieldUtil.h"
#include "util/h/RtDebug.h"
#include "util/httpcli/SiteLogMask.h"

namespace {

// Matches anywhere in the name and in either case, so UserToken and PassCode both count.
bool IsSecretTag(const CRtString& aTag) {
    CRtString lower;
    for (char c : aTag) lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return lower.find("password") != CRtString::npos || lower.find("token") != CRtString::npos ||
           lower.find("ticket") != CRtString::npos || lower.find("pass") != CRtString::npos;
}

// The text between <tag> and the next "<" of every element whose name looks secret.
CRtString MaskElementTexts(const CRtString& aText) {
    // Tags are copied unchanged and only text is replaced: a password element holding abc keeps
    // both tags around three asterisks.
    CRtString out;
    size_t at = 0;
    while (at < aText.size()) {
        size_t open = aText.find('<', at);
        if (open == CRtString::npos) break;
        size_t close = aText.find('>', open);
        if (close == CRtString::npos) break;
        out.append(aText, at, close + 1 - at);
        at = close + 1;
        CRtString tag = aText.substr(open + 1, close - open - 1);
        // Closing and self-closing tags have no text of their own to hide.
        if (tag.empty() || tag[0] == '/' || tag.back() == '/') continue;
        // Attributes are cut off so that only the element's name is tested.
        size_t blank = tag.find_first_of(" \t\r\n");
        if (blank != CRtString::npos) tag.resize(blank);
        if (!IsSecretTag(tag)) continue;
        size_t end = aText.find('<', at);
        // Text that no further tag ends is masked up to the end of the input.
        if (end == CRtString::npos) end = aText.size();
        if (end > at) out += "***";
        at = end;
    }
    if (at < aText.size()) out.append(aText, at, CRtString::npos);
    return out;
}

}  // namespace

CWARespRecord::CWARespRecord(const CRtString& aFileName) : m_pFile(nullptr) {
    memset(m_line, 0, sizeof(m_line));
    Open(aFileName);
}

CWARespRecord::~CWARespRecord() { Close(); }

bool CWARespRecord::Open(const CRtString& aFileName) {
    Close();
    m_fileName = aFileName;
    // Without O_TRUNC earlier entries survive a reopen; a newly created file is readable and
    // writable by its owner only.
    int fd = open(aFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        m_pFile = fdopen(fd, "r+");
        // The stream did not take over the descriptor, so it has to be closed here.
        if (!m_pFile) close(fd);
    }
    if (!m_pFile) RT_ERROR_TRACE("CResponseRecord::Open: can't open file:" << aFileName);
    return m_pFile != nullptr;
}

void CWARespRecord::Close() {
    if (!m_pFile) return;
    fclose(m_pFile);
    m_pFile = nullptr;
}

CRtString CWARespRecord::MaskEntry(const CRtString& aText) {
    return MaskElementTexts(MaskSiteSecrets(aText, 1));
}

void CWARespRecord::Record(int aRequest, const CRtString& aRequestText,
                           const CRtString& aResponseText) {
    if (!m_pFile && !m_fileName.empty()) Open(m_fileName);
    if (!m_pFile) {
        RT_ERROR_TRACE("CResponseRecord::Record: empty file. request=" << aRequest
                                                                       << ",response length="
                                                                       << aResponseText.size());
        return;
    }
    memset(m_line, 0, sizeof(m_line));
    int n = snprintf(m_line, sizeof(m_line), "%s requ:%d, %s\n\tresp: %s\n",
                     GetTimeStamp().c_str(), aRequest, MaskEntry(aRequestText).c_str(),
                     MaskEntry(aResponseText).c_str());
    size_t length = static_cast<size_t>(n);
    if (n < 0 || n >= static_cast<int>(sizeof(m_line))) {
        RT_WARNING_TRACE("CResponseRecord::Record, string will be truncated. request=" << aRequest);
        // A cut entry still ends its line, and the length leaves out the terminating zero.
        m_line[sizeof(m_line) - 2] = '\n';
        length = sizeof(m_line) - 1;
    }
    // An r+ stream starts at offset 0, so without the seek the first write would land on older
    // entries.
    fseek(m_pFile, 0, SEEK_END);
    fwrite(m_line, 1, length, m_pFile);
    fflush(m_pFile);
}

int CWARespRecord::WriteFile(const CRtString& aText) {
    if (!m_pFile) {
        RT_ERROR_TRACE("CResponseRecord::WriteFile, fileName=" << m_fileName);
        return RT_ERROR_FAILURE;
    }
    fseek(m_pFile, 0, SEEK_END);
    fwrite(aText.data(), 1, aText.size(), m_pFile);
    fflush(m_pFile);
    Close();
    return RT_OK;
}
