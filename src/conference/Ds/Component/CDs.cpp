/*
 * Joins the client, the session and the document manager. Commands from the client are checked by
 * type and passed to the manager, and what the manager or the NDF provider wants to send or fetch
 * goes through this object to m_DsSession. Received PDUs take the opposite way: the header is read
 * for its type and the PDU is handed to its handler, while resulting commands reach the client
 * through m_pSink. SetDefChannel supplies the channel SendData sends to, and leaving the enrolled
 * state sets it back to 0.
 */
#include "conference/Ds/Component/CDs.h"

#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/apppdu/CDsPduBase.h"
#include "Common/apppdu/CDsPduPrivilege.h"
#include "conference/Ds/CDSCmdBase.h"
#include "conference/Ds/CEMMemArchive.h"
#include "conference/Ds/Component/CDSDocManager.h"
#include "conference/Ds/Component/CDsNdfProvider.h"
#include "util/h/RtDebug.h"

namespace {
const char kAllChannel[] = "def_channel_all";
const char kAllUserChannel[] = "def_channel_alluser";
const unsigned char kDefaultChannelType = 30;
}  // namespace

CDs::CDs()
    : CDSUpHandler(nullptr),
      m_pNdfProvider(nullptr),
      m_pDocManager(nullptr),
      m_pSink(nullptr),
      m_pConfData(nullptr),
      m_bdsEnrolled(0),
      m_dwChanUserTop(0),
      m_dwChanUserOnly(0),
      m_dwChanAll(0),
      m_dwChanTopServer(0) {
    // Both helpers receive this object, so they are made in the body, when the members have their
    // starting values.
    m_pDocManager = new CDSDocManager(this);
    m_pNdfProvider = new CDsNdfProvider(*this);
}

CDs::~CDs() {
    // Members are destroyed after this body, so m_DsSession still exists while the helpers are
    // being deleted.
    delete m_pDocManager;
    delete m_pNdfProvider;
}

int CDs::SendCommend(void* p) {
    // The cast from void* is unchecked: the caller must pass a pointer that was a CDSCmdBase*
    // before it became void*.
    auto* cmd = static_cast<CDSCmdBase*>(p);
    if (!cmd) {
        RT_ERROR_TRACE("CDs::SendCommend the cmd object is NULL!!");
        return 0;
    }
    int kind = cmd->GetCmdType();
    if (kind == DSCMD_BASE) {
        RT_WARNING_TRACE("CDs::SendCommend receive a DSCMD_BASE commend is crazy!!");
        return 0;
    }
    // Relies on the numeric order of the command types. A new type between DSCMD_NEWDOC and
    // DSCMD_SYNC is forwarded without a change here, while one outside needs its own test, as
    // DSCMD_SWITCHPAGESTEP has.
    if ((kind >= DSCMD_NEWDOC && kind <= DSCMD_SYNC) || kind == DSCMD_SWITCHPAGESTEP)
        return m_pDocManager->SendCommand(cmd);
    RT_ERROR_TRACE("CDs::SendCommend the cmd type is not find.!!");
    return 0;
}

int CDs::Attach(ISessionClient* session) {
    RT_INFO_TRACE("int CDs::Attach(ISessionClient* pSession) pSession:" << (const void*)session);
    if (!session) {
        RT_ERROR_TRACE("CDs::Attach pSession is NULL");
        return 0;
    }
    // The session is given its sink before it is attached, so that events have somewhere to go
    // from the start.
    m_DsSession.OpenWith(this);
    return m_DsSession.Attach(session);
}

// Unlike OnDetachNotify, which keeps the documents, this also clears them. The channel ids are
// zeroed before the session is detached, and the session's result is returned.
int CDs::Detach(int reason) {
    DsEnrolled(0);
    int result = m_DsSession.Detach(reason);
    m_pDocManager->ClearDocuments();
    return result;
}

void CDs::SetUserInfo(const CBrenRosterInfo& info) {
    m_RosterInfo = info;
    m_pDocManager->SetUserID(static_cast<unsigned>(info.GetUserId()));
}

void CDs::SetConfData(IConfData* confData) {
    m_pConfData = confData;
    m_pDocManager->SetConfData(confData);
}

// The destination is 0 until SetDefChannel has seen the channel for all, and again after
// DsEnrolled(0).
int CDs::SendData(unsigned len, unsigned char* data) {
    CBrenSID destination(0);
    destination.SetId(m_dwChanUserTop);
    return m_DsSession.SendData(destination, static_cast<DATA_Priority>(0), 1, len, data);
}

int CDs::OnCommand(CDSCmdBase* command) {
    RT_INFO_TRACE("CDs::OnCommand(CDSCmdBase* pNewCmd)");
    // Without a sink the command is dropped, and the result is 0 either way.
    if (m_pSink) m_pSink->OnCommend(command);
    return 0;
}

// This and the following calls down to CancelAllRetriveData hand their arguments to the session in
// the same order and return its result unchanged.
int CDs::GetOption(unsigned option, void* value) { return m_DsSession.GetOption(option, value); }

int CDs::EncryptData(unsigned char* in, unsigned inLen, unsigned char* out, unsigned& outLen) {
    return m_DsSession.EncryptData(in, inLen, out, outLen);
}

int CDs::DecryptData(unsigned char* in, unsigned inLen, unsigned char* out, unsigned& outLen) {
    return m_DsSession.DecryptData(in, inLen, out, outLen);
}

int CDs::SetFirstShareData(unsigned file, unsigned block) {
    return m_DsSession.SetFirstShareData(file, block);
}

int CDs::AllocFileHandle(unsigned& file, const CRtString& name, unsigned firstBlock,
                         unsigned blockCount) {
    return m_DsSession.AllocFileHandle(file, name, firstBlock, blockCount);
}

int CDs::SendShareData(unsigned file, unsigned block, unsigned len, unsigned char* data,
                       int forceToServer) {
    return m_DsSession.SendShareData(file, block, len, data, forceToServer);
}

int CDs::RetrieveShareData(unsigned file, unsigned firstBlock, unsigned blockCount, int privilege,
                           int flag) {
    return m_DsSession.RetrieveShareData(file, firstBlock, blockCount, privilege, flag);
}

int CDs::CancelAllShareData(unsigned file) { return m_DsSession.CancelAllShareData(file); }

int CDs::CancelAllRetriveData(unsigned file, int dropCache) {
    return m_DsSession.CancelAllRetriveData(file, dropCache);
}

void CDs::OnDetachNotify(int) {
    DsEnrolled(0);
    m_pDocManager->ClearAllDocsInServerStatus();
}

// Only 0 resets the channels. A nonzero flag leaves them alone, so ids that SetDefChannel stored
// before the enrolment was flagged survive.
void CDs::DsEnrolled(int flag) {
    m_bdsEnrolled = flag;
    RT_INFO_TRACE("void CDs::DsEnrolled( BOOL bFlag ) m_bdsEnrolled:" << m_bdsEnrolled);
    if (flag == 0) {
        m_dwChanUserTop = 0;
        m_dwChanUserOnly = 0;
        m_dwChanAll = 0;
    }
}

// Takes only added channels of the default type and picks them by their data string. The channel
// for all fills two ids: if it has id 12, both m_dwChanAll and m_dwChanUserTop become 12. If a
// name occurs twice, the later entry wins. A null list changes nothing.
int CDs::SetDefChannel(unsigned count, const CUpdateChannel* list) {
    for (unsigned i = 0; list && i < count; ++i) {
        const CUpdateChannel& update = list[i];
        if (update.m_action != UPDATE_TYPE_ADD || update.m_channel.m_type != kDefaultChannelType)
            continue;
        unsigned id = static_cast<unsigned>(update.m_channel.m_channelId);
        if (update.m_channel.m_data == kAllChannel) {
            m_dwChanAll = id;
            m_dwChanUserTop = id;
        } else if (update.m_channel.m_data == kAllUserChannel) {
            m_dwChanUserOnly = id;
        }
    }
    return 0;
}

int CDs::OnReceiveData(const CBrenSID& src, const CBrenSID&, DATA_Priority, unsigned, unsigned len,
                       unsigned char* data) {
    if (!data) {
        RT_INFO_TRACE("void CDs::OnReceiveData: Pdata is null ");
        return 0;
    }
    CEMMemArchive archive(data, len, 0);
    CDsPduBase header;
    header.SerializeFromArchive(archive);
    // Reading the header moved the archive; the handlers below decode whole PDUs and need it back
    // at the start.
    archive.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, 0);
    unsigned short type = header.GetPduType();
    RT_INFO_TRACE("CDs::OnReceiveData,GetPduType" << type);
    // The session names the sender's session member; its node is who the PDUs speak of.
    CBrenSID sender = src.GetNodeId();
    switch (type) {
        case 21:
        case 23:
        case 24:
        case 40:
        case 41:
        case 43:
            // The manager gets the raw bytes, not the archive, and the type already read, so it
            // can decode the PDU from its beginning.
            m_pDocManager->OnReceiveData(type, sender, len, data);
            break;
        case 27: {
            CDsPduPrivilege privilege;
            privilege.SerializeFromArchive(archive);
            Handle_Pdu_Privilege(privilege);
            break;
        }
        case 44:
        case 45:
            m_pNdfProvider->Handle_NDF_Pdu(archive, static_cast<unsigned>(sender));
            break;
        default:
            break;
    }
    return 0;
}

void CDs::OnRetrieveShareDataConfirm(unsigned file, unsigned block, unsigned len,
                                     unsigned char* data) {
    // The manager takes the data before the length, the reverse of the order used here.
    m_pDocManager->OnRetrieveShareDataConfirm(file, block, data, len);
}
