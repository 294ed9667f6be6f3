/*
 * Holds a file name, a file handle and a block value, given to the full constructor or filled by
 * StreamFrom after the default one; there are no setters.
 */
#ifndef CFTPDU_FILE_BLOCK_H
#define CFTPDU_FILE_BLOCK_H

#include "Common/apppdu/CFTPdu.h"
#include "util/h/RtString.h"

// Type 4100: a block of an offered file announced.
class CFTPduFileBlock : public CFTPdu {
public:
    static const unsigned short kType = 4100;

    CFTPduFileBlock();
    CFTPduFileBlock(const CRtString& fileName, unsigned int fileHandle, unsigned int block);

    int StreamFrom(CRtByteStreamIntel& stream) override;
    // StreamFrom above hides the static factory of the same name, which is therefore called as
    // CFTPdu::StreamFrom.
    int StreamTo(CRtByteStreamIntel& stream) override;
    unsigned GetStreamLength() override;
    unsigned short GetPduType() override { return kType; }

    const CRtString& GetFileName() const { return m_strFileName; }
    unsigned int GetFileHandle() const { return m_dwFileHandle; }
    unsigned int GetBlock() const { return m_dwBlock; }

private:
    CRtString m_strFileName;
    unsigned int m_dwFileHandle;
    unsigned int m_dwBlock;
};

#endif
