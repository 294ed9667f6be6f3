#include "Common/BrenSessionCommon/videobuffer/CASBuffer.h"

#include "Common/BrenSessionCommon/videobuffer/VideoBufferAssert.h"

CASBuffer::CASBuffer() { RT_INFO_TRACE_THIS("CASBuffer::CASBuffer, "); }

CASBuffer::~CASBuffer() { RT_INFO_TRACE_THIS("CASBuffer::~CASBuffer, "); }

void CASBuffer::Push(CDataPackage* package) {
    VIDEOBUFFER_ASSERTE_RETURN_VOID(package);
    if (package->IsIFrame() && package->IsTheFirstPackage() && m_frameSize > 0) {
        PackagesType::iterator start =
            FirstCompleteFrame(m_buffPackages.begin(), m_buffPackages.end(), CIsTrue());
        DropFrame(start, CIsTrue(), CIsReserveFrameByEndIterator(*this, 0));
    }
    CDropBuffer::Push(package);
}
