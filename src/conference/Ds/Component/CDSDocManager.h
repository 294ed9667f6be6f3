#ifndef CDS_DOC_MANAGER_H
#define CDS_DOC_MANAGER_H

#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "conference/Ds/CDSCompostion.h"
#include "conference/Ds/CDSUpHandler.h"

class CDSCmdBase;
class CDSCmdCloseDoc;
class CDSCmdNewAnt;
class CDSCmdNewDoc;
class CDSCmdNewPage;
class CDSCmdPageData;
class CDSCmdRemoveAllAnt;
class CDSCmdRemoveAnt;
class CDSCmdRemoveMyAnt;
class CDSCmdRotatePage;
class CDSCmdSwitchDoc;
class CDSCmdSwitchPage;
class CDSCmdSwitchPageStep;
class CDSCmdSync;
class CDSCmdZoomPage;
class CDSDocment;
class CDSPage;
class CDsPduAnnotation;
class CDsPduEnrollServerInfo;
class CDsPduPDDocumentV25;
class CDsPduPDPage;
class CDsPduPDPageV25;
class CDsPduSyncV25;
class CEMMemArchive;
class IConfData;
namespace bvkconf {
class CBrenAntBase;
}

// This participant's copy of the conference's shared documents: the document list, the current
// and the virtual document, audience synchronisation. Turns the client's commands into model
// changes and PDUs, and received PDUs and page pictures into model changes and commands for
// the client; every outward call goes up the chain to the component. Library's main thread.
class CDSDocManager : public CDSUpHandler, public CDSCompostion {
public:
    enum { kCryptBufSize = 0x200000 };

    explicit CDSDocManager(CDSUpHandler* upper);
    ~CDSDocManager() override;
    CDSDocManager(const CDSDocManager&) = delete;
    CDSDocManager& operator=(const CDSDocManager&) = delete;

    // Client commands.
    int SendCommand(CDSCmdBase* cmd);
    int NewDoc(CDSCmdNewDoc* cmd);
    unsigned NewPage(CDSCmdNewPage* cmd);
    int SwitchDoc(CDSCmdSwitchDoc* cmd);
    int SwitchPage(CDSCmdSwitchPage* cmd);
    int CloseDoc(CDSCmdCloseDoc* cmd);
    void RotatePage(CDSCmdRotatePage* cmd);
    void ZoomPage(CDSCmdZoomPage* cmd);
    void SetShareSync(CDSCmdSync* cmd);
    int SwitchPageStep(CDSCmdSwitchPageStep* cmd);
    unsigned NewAnnotation(CDSCmdNewAnt* cmd);
    int RemoveAnt(CDSCmdRemoveAnt* cmd);
    int RemoveMyAnt(CDSCmdRemoveMyAnt* cmd);
    int RemoveAllAnt(CDSCmdRemoveAllAnt* cmd);
    unsigned PageData(CDSCmdPageData* cmd);

    // Deletes every document with its pages and annotations; none is current afterwards.
    void ClearDocuments();
    CDSDocment* GetNewDoc();
    unsigned ObtainNewDocID();
    unsigned GetWBNameIndex();
    CDSDocment* CreateVirtualDoc();
    CDSDocment* GetCurrentDoc() const { return m_pCurrentDoc; }
    CDSDocment* GetVirtualDoc() const { return m_pVirtualDoc; }
    CDSDocment* FindDoc(unsigned docId) const;
    CDSPage* FindPage(unsigned docId, unsigned pageId) const;

    void SetUserID(unsigned userId) { m_dwUserID = userId; }
    unsigned GetUserID() const { return m_dwUserID; }
    void SetNodeID(unsigned nodeId) { m_dwNodeID = nodeId; }
    unsigned GetNodeID() const { return m_dwNodeID; }
    void SetConfData(IConfData* confData) { m_pConfData = confData; }
    void UploadMyDataToServer() {}

    // Received PDUs (types 21, 23, 24, 40, 41, 43); `sender` is the session's source of the
    // bytes, which is who the PDU is taken to come from. The bytes are borrowed for the call.
    void OnReceiveData(unsigned short type, const CBrenSID& sender, unsigned length,
                       unsigned char* data);
    int Handle_PDU_DocumentV25(CDsPduPDDocumentV25& pdu, unsigned sender);
    int Handle_PDU_DocumentV25_Ex(CDsPduPDDocumentV25& pdu);
    int Handle_PDU_Page(CDsPduPDPage& pdu, unsigned sender);
    int Handle_PDU_PageV25(CDsPduPDPageV25& pdu, unsigned sender);
    void Handle_Pdu_Page_Ex_V25(CDsPduPDPageV25& pdu);
    int Handle_Pdu_Annotation(CDsPduAnnotation& pdu, CEMMemArchive& object, int replayed,
                              unsigned sender);
    int Handle_PDU_SyncV25(CDsPduSyncV25& pdu, const CBrenSID& sender);
    void HandleSyncAudience(unsigned docId, unsigned pageNo);
    int Handle_Pdu_EnrollServerInfo(CDsPduEnrollServerInfo& pdu);
    void ClearAllDocsInServerStatus();
    int OnCreateVirtualDoc(int docId);
    void OnRetrieveShareDataConfirm(unsigned docId, unsigned blockId, unsigned char* data,
                                    unsigned length);

    // The replay's sender: the conference server, trusted as the record's own header says.
    static const unsigned kReplaySender = 0xFFFFFFFF;

private:
    unsigned LocalNodeID();
    bool IsLocalPresenter();
    bool IsLocalHost();
    CBrenRosterInfo SenderRoster(unsigned sender);
    bool SenderMayLead(unsigned sender, const char* what);
    bool SenderMayRemove(unsigned sender, unsigned author, const char* what);
    void SendPdu(CEMMemArchive& archive);
    unsigned SendNewDoc(unsigned docId);
    void SwitchDocument(CDSDocment* doc);
    int CloseDocument(CDSDocment* doc, CDSDocment* next);
    void HandleDocPageChange(CDSPage* page);
    void HandleRequstBlockData(CDSPage* page);
    void RetrieveShownBlock(CDSDocment* doc, CDSPage* page, int privilege);
    void SendAnnotation(CDSDocment* doc, CDSPage* page, bvkconf::CBrenAntBase* obj);
    void SendNDFAnnotation(CDsPduAnnotation& pdu);
    int RemoveNDFAnt(unsigned docId, unsigned pageId, unsigned objectId, unsigned userId,
                     int isPoint);
    void SendSecondPageData(CDSDocment*, CDSPage*, CEMMemArchive&) {}
    void SendSyncSet(CDSDocment* doc, CDSPage* page);
    CDSPage* AnnotationPage(CDsPduAnnotation& pdu, CDSDocment*& doc);
    void ReplayAnnotations(unsigned char* info, unsigned length);
    int DecryptInto(unsigned char* bytes, unsigned count, unsigned& plainLength);
    // Hands the picture of `data` up for the page, as a step's when `step`; `refused` when the
    // bytes make no picture object.
    void HandOutPicture(CDSDocment* doc, CDSPage* page, bool step, unsigned char* data,
                        unsigned length, bool& refused);

    CDSDocment* m_pCurrentDoc;  // borrowed from the list
    IConfData* m_pConfData;     // borrowed
    CBrenRosterInfo m_RosterInfo;
    unsigned m_dwUserID;
    unsigned m_dwNodeID;
    unsigned m_bShareSync;
    std::vector<unsigned char> m_CryptBuf;  // scratch for ciphered annotation bodies
    CDSDocment* m_pVirtualDoc;              // owned; not in the list
};

#endif
