/*
 * Forwards requests of the document model one link up through m_pUpHandler and hands the answer
 * back unchanged. The calls are virtual, so a request climbs until it meets a class that overrides
 * the method with work of its own. A null link ends the climb with RT_ERROR_FAILURE, or with a
 * null pointer for the roster. The chain must not lead back to itself, or a call would recurse
 * without end.
 */
#include "conference/Ds/CDSUpHandler.h"

#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

CBrenRosterInfo* CDSUpHandler::GetDsRosterInfo() {
    return m_pUpHandler ? m_pUpHandler->GetDsRosterInfo() : nullptr;
}

int CDSUpHandler::SendData(unsigned len, unsigned char* data) {
    return m_pUpHandler ? m_pUpHandler->SendData(len, data) : RT_ERROR_FAILURE;
}

// The trace is written at each level that uses this version, so one command can leave several
// lines in the log.
int CDSUpHandler::OnCommand(CDSCmdBase* command) {
    RT_INFO_TRACE("CDSUpHandler::OnCommand(CDSCmdBase* pNewCmd)");
    return m_pUpHandler ? m_pUpHandler->OnCommand(command) : RT_ERROR_FAILURE;
}

int CDSUpHandler::GetOption(unsigned option, void* value) {
    return m_pUpHandler ? m_pUpHandler->GetOption(option, value) : RT_ERROR_FAILURE;
}

// When the link is null, out and outLen are not touched; read them only after checking the result.
int CDSUpHandler::EncryptData(unsigned char* in, unsigned inLen, unsigned char* out,
                              unsigned& outLen) {
    return m_pUpHandler ? m_pUpHandler->EncryptData(in, inLen, out, outLen) : RT_ERROR_FAILURE;
}

int CDSUpHandler::DecryptData(unsigned char* in, unsigned inLen, unsigned char* out,
                              unsigned& outLen) {
    return m_pUpHandler ? m_pUpHandler->DecryptData(in, inLen, out, outLen) : RT_ERROR_FAILURE;
}

int CDSUpHandler::SetFirstShareData(unsigned file, unsigned block) {
    return m_pUpHandler ? m_pUpHandler->SetFirstShareData(file, block) : RT_ERROR_FAILURE;
}

// With no node above, file keeps the caller's old value, so the result must be checked before the
// handle is used.
int CDSUpHandler::AllocFileHandle(unsigned& file, const CRtString& name, unsigned blockSize,
                                  unsigned blockCount) {
    return m_pUpHandler ? m_pUpHandler->AllocFileHandle(file, name, blockSize, blockCount)
                        : RT_ERROR_FAILURE;
}

int CDSUpHandler::SendShareData(unsigned file, unsigned block, unsigned len, unsigned char* data,
                                int forceToServer) {
    return m_pUpHandler ? m_pUpHandler->SendShareData(file, block, len, data, forceToServer)
                        : RT_ERROR_FAILURE;
}

int CDSUpHandler::RetrieveShareData(unsigned file, unsigned firstBlock, unsigned blockCount,
                                    int privilege, int flag) {
    return m_pUpHandler
               ? m_pUpHandler->RetrieveShareData(file, firstBlock, blockCount, privilege, flag)
               : RT_ERROR_FAILURE;
}

int CDSUpHandler::CancelAllShareData(unsigned file) {
    return m_pUpHandler ? m_pUpHandler->CancelAllShareData(file) : RT_ERROR_FAILURE;
}

int CDSUpHandler::CancelAllRetriveData(unsigned file, int dropCache) {
    return m_pUpHandler ? m_pUpHandler->CancelAllRetriveData(file, dropCache) : RT_ERROR_FAILURE;
}
