#ifndef SD_PDU_TEST_ROWS_H
#define SD_PDU_TEST_ROWS_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/sdcommon/pdu/CFlowsStatistics.h"
#include "Common/sdcommon/pdu/CSDDataInfoNotify.h"
#include "Common/sdcommon/pdu/CSDDataOwnnNotify.h"
#include "Common/sdcommon/pdu/CSDDataP2pConfirm.h"
#include "Common/sdcommon/pdu/CSDDataPullAbort.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"
#include "Common/sdcommon/pdu/CSDDataPush.h"
#include "Common/sdcommon/pdu/CSDDataPushAbort.h"
#include "Common/sdcommon/pdu/CSDDataPushConfirm.h"
#include "Common/sdcommon/pdu/CSDDataSendItem.h"
#include "Common/sdcommon/pdu/CSDFileInfoRqst.h"
#include "Common/sdcommon/pdu/CSDFileInfoRspn.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRqst.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRspn.h"
#include "Common/sdcommon/pdu/CSDNodeInfoUpdate.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRqst.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"
#include "Common/sdcommon/pdu/CSDSlaveServerConnectGroupResp.h"
#include "Common/sdcommon/pdu/CSDSlaveServerConnectGroupRqst.h"
#include "Common/sdcommon/pdu/CSDSlaveServerJoinGroupResp.h"
#include "Common/sdcommon/pdu/CSDSlaveServerJoinGroupRqst.h"
#include "support/BrenWire.h"

// One sample of every shared-data PDU class as a sender builds it, with the body bytes the
// protocol expects behind the 32-byte header.
namespace sdrows {

const unsigned kSrc = 0x11223344;
const unsigned kDst = 0x55667788;
const unsigned long long kDstVip = 0x0102030405060708ull;

inline CBrenSID Src() { return CBrenSID(kSrc); }
inline CBrenSID Dst() {
    CBrenSID id(kDst);
    id.SetVirtualIP(static_cast<long long>(kDstVip));
    return id;
}
inline std::string DstWire() { return wire::Sid(kDst, kDstVip); }

inline _GUID Guid() {
    _GUID id;
    id.Data1 = 0xDEADBEEF;
    id.Data2 = 0x1234;
    id.Data3 = 0x5678;
    for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<unsigned char>(i + 1);
    return id;
}
inline std::string GuidWire() {
    return wire::Le32(0xDEADBEEF) + wire::Le16(0x1234) + wire::Le16(0x5678) +
           wire::Bytes({1, 2, 3, 4, 5, 6, 7, 8});
}

// A block's bytes in an owned buffer, as the cache hands them out.
inline std::unique_ptr<CRtMessageBlock, void (*)(CRtMessageBlock*)> DataBlock(
    const std::string& bytes) {
    auto* block = new CRtMessageBlock(static_cast<unsigned>(bytes.size()));
    block->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    return {block, [](CRtMessageBlock* b) { delete b; }};
}

struct Row {
    const char* name;
    unsigned short type;
    unsigned dataFlag;
    bool factoryMakes;
    std::function<CSDPduBase*()> make;   // the sender's object
    std::function<CSDPduBase*()> empty;  // the receiver's object of the class
    std::string body;                    // everything behind the header
    bool src0 = false;                   // sent before the node has an id
};

inline std::vector<Row> AllRows() {
    static const std::string kPiece = "piece-of-block-data";
    static const SDDataAddressItem* items = [] {
        static SDDataAddressItem two[2];
        two[0].nodeID = CBrenSID(0x0A000001);
        two[0].authorized = 1;
        two[0].address = TransportAddress("10.0.0.11", 7001, NET_PROTOCOL_TCP);
        two[1].nodeID = CBrenSID(0x0A000002);
        two[1].address = TransportAddress("10.0.0.12", 7002, NET_PROTOCOL_TCP);
        return two;
    }();
    auto item = [](unsigned id, int auth, unsigned port, const std::string& host) {
        return wire::Sid(id) + wire::Le32(auth) + wire::Le16(port) + wire::Str(host) +
               wire::Bytes({NET_PROTOCOL_TCP});
    };
    auto fileInfo = [](unsigned handle, const std::string& name) {
        tagFileInfo info;
        info.fileHandle = handle;
        info.fileID = Guid();
        info.fileName = name;
        info.flag = 1;
        info.blockBeg = 1;
        info.blockNum = 9;
        return info;
    };
    auto fileInfoWire = [](unsigned handle, const std::string& name) {
        return wire::Le32(handle) + GuidWire() + wire::Str(name) + wire::Le32(1) + wire::Le32(1) +
               wire::Le32(9);
    };
    CSDGroupInfo group(CRtString("conf-7"));
    group.m_value = 300;
    group.m_groupName = "Board";
    group.m_p2p = 1;
    group.m_area = "eu";
    TransportAddress local("192.168.1.2", 6000, NET_PROTOCOL_TCP);
    std::string joinBody = wire::Str("conf-7") + wire::Bytes({44}) + wire::Str("Board") +
                           wire::Le32(1) + wire::Str("192.168.1.2") + wire::Le16(6000) +
                           wire::Bytes({NET_PROTOCOL_TCP}) + wire::Le32(100);
    std::string rspnIds = wire::Sid(0x21000100) + wire::Sid(0x22000000) + wire::Sid(0x23000000) +
                          wire::Sid(0x24000000) + wire::Sid(0x25000000);

    std::vector<Row> rows = {
        {"DataPush", 401, 5, true,
         [] {
             auto data = DataBlock(kPiece);
             return new CSDDataPush(Src(), Dst(), 3, 4, 10000, 4096, data.get());
         },
         [] { return new CSDDataPush(); },
         wire::Le32(3) + wire::Le32(4) + wire::Le32(10000) + wire::Le32(4096) + kPiece},
        {"DataPushConfirm", 402, 1, true,
         [] { return new CSDDataPushConfirm(Src(), Dst(), 3, 4, 0); },
         [] { return new CSDDataPushConfirm(); },
         DstWire() + wire::Le32(3) + wire::Le32(4) + wire::Le32(0)},
        {"DataPushAbort", 403, 1, true, [] { return new CSDDataPushAbort(Src(), Dst(), 3, 0, 1); },
         [] { return new CSDDataPushAbort(); }, wire::Le32(3) + wire::Le32(0) + wire::Le32(1)},
        {"DataPullRqst", 404, 1, true,
         [] { return new CSDDataPullRqst(Src(), Dst(), SD_PRIORITY_HIGHEST, 3, 4); },
         [] { return new CSDDataPullRqst(); }, wire::Le32(3) + wire::Le32(4) + wire::Bytes({0})},
        {"DataPullRspn", 405, 5, true,
         [] {
             auto data = DataBlock(kPiece);
             return new CSDDataPullRspn(Src(), Dst(), 3, 4, 20, 1, data.get());
         },
         [] { return new CSDDataPullRspn(); },
         wire::Le32(3) + wire::Le32(4) + wire::Le32(20) + wire::Le32(1) + kPiece},
        {"DataPullRspnFail", 406, 1, true,
         [] { return new CSDDataPullRspnFail(Src(), Dst(), 3, 4, 10011); },
         [] { return new CSDDataPullRspnFail(); },
         DstWire() + wire::Le32(3) + wire::Le32(4) + wire::Le32(10011)},
        {"DataPullAbort", 407, 1, true, [] { return new CSDDataPullAbort(Src(), Dst(), 3, 4, 0); },
         [] { return new CSDDataPullAbort(); }, wire::Le32(3) + wire::Le32(4) + wire::Le32(0)},
        {"DataInfoNotify", 408, 1, true,
         [] { return new CSDDataInfoNotify(Src(), Dst(), 3, 4, 2, items); },
         [] { return new CSDDataInfoNotify(); },
         DstWire() + wire::Le32(3) + wire::Le32(4) + wire::Le16(2) +
             item(0x0A000001, 1, 7001, "10.0.0.11") + item(0x0A000002, 0, 7002, "10.0.0.12")},
        {"DataOwnnNotify", 409, 1, true,
         [] {
             auto* pdu = new CSDDataOwnnNotify(Src(), Dst(), 3, 1, 0);
             pdu->AddBlock(7);
             pdu->AddBlock(7);
             return pdu;
         },
         [] { return new CSDDataOwnnNotify(); },
         wire::Le32(3) + wire::Le32(1) + wire::Le32(0) + wire::Le32(2) + wire::Le32(7) +
             wire::Le32(7)},
        {"FileInfoUpdate", 410, 1, true,
         [fileInfo] {
             return new CSDFileInfoUpdate(Src(), Dst(), {fileInfo(1, "a"), fileInfo(2, "")});
         },
         [] { return new CSDFileInfoUpdate(); },
         wire::Le32(2) + fileInfoWire(1, "a") + fileInfoWire(2, "")},
        {"NodeInfoUpdateStatus", 411, 1, true,
         [] {
             auto* pdu = new CSDNodeInfoUpdate(Src(), Dst(), CBrenSID(0x30000100), 0);
             pdu->SetP2PStatus(20005);
             return pdu;
         },
         [] { return new CSDNodeInfoUpdate(); },
         wire::Sid(0x30000100) + wire::Bytes({0}) + wire::Le32(20005)},
        {"NodeInfoUpdateFlows", 411, 1, true,
         [] {
             CFlowsStatistics flows;
             flows.m_svrSend = 99;
             std::string flat = wire::Encode(flows);
             auto* pdu = new CSDNodeInfoUpdate(Src(), Dst(), Src(), 1);
             pdu->SetFlowsInfo(CRtString(flat.data(), flat.size()));
             return pdu;
         },
         [] { return new CSDNodeInfoUpdate(); },
         wire::Sid(kSrc) + wire::Bytes({1}) + wire::Le16(40) + wire::Le64(0) + wire::Le64(99) +
             wire::Zeros(24)},
        {"NodeInfoUpdateNodeId", 411, 1, true,
         [] { return new CSDNodeInfoUpdate(Src(), Dst(), CBrenSID(0x30000200), 2); },
         [] { return new CSDNodeInfoUpdate(); }, wire::Sid(0x30000200) + wire::Bytes({2})},
        {"DataP2pConfirm", 412, 1, true,
         [] { return new CSDDataP2pConfirm(Src(), Dst(), 3, 4, 5); },
         [] { return new CSDDataP2pConfirm(); },
         DstWire() + wire::Le32(3) + wire::Le32(4) + wire::Le32(5)},
        {"NodeJoinGroupRqst", 413, 1, true,
         [group, local] { return new CSDNodeJoinGroupRqst(group, local, 100); },
         [] { return new CSDNodeJoinGroupRqst(); }, joinBody, true},
        {"NodeJoinGroupRspn", 414, 1, true,
         [] {
             return new CSDNodeJoinGroupRspn(
                 Src(), Dst(), CBrenSID(0x21000100), CBrenSID(0x22000000), CBrenSID(0x23000000),
                 CBrenSID(0x24000000), CBrenSID(0x25000000), CRtString("t"), 0,
                 TransportAddress("1.2.3.4", 443, NET_PROTOCOL_TCP));
         },
         [] { return new CSDNodeJoinGroupRspn(); },
         rspnIds + wire::Str("t") + wire::Le32(0) + wire::Str("1.2.3.4") + wire::Le16(443) +
             wire::Bytes({NET_PROTOCOL_TCP})},
        {"NodeAuthRqst", 416, 1, true,
         [group, local] { return new CSDNodeAuthRqst(Src(), Dst(), group, local, 100); },
         [] { return new CSDNodeAuthRqst(); }, joinBody},
        {"NodeAuthRspn", 417, 1, true,
         [] {
             return new CSDNodeAuthRspn(Src(), Dst(), CRtString("conf-7"), 0, TransportAddress());
         },
         [] { return new CSDNodeAuthRspn(); },
         wire::Str("conf-7") + wire::Le32(0) + wire::Str("") + wire::Le16(0) + wire::Bytes({0})},
        {"FileInfoRqst", 418, 1, false, [] { return new CSDFileInfoRqst(Src(), Dst(), 3, Guid()); },
         [] { return new CSDFileInfoRqst(); }, wire::Le32(3) + GuidWire()},
        {"SlaveServerConnectGroupRqst", 419, 1, false,
         [] {
             return new CSDSlaveServerConnectGroupRqst(CBrenSID(0x41000000), CBrenSID(0x42000000),
                                                       CRtString("up"));
         },
         [] { return new CSDSlaveServerConnectGroupRqst(); },
         wire::Sid(0x41000000) + wire::Sid(0x42000000) + wire::Str("up"), true},
        {"SlaveServerConnectGroupResp", 420, 1, false,
         [] {
             return new CSDSlaveServerConnectGroupResp(Src(), Dst(), CBrenSID(0x22000000),
                                                       CBrenSID(0x23000000), CBrenSID(0x24000000),
                                                       CBrenSID(0x25000000), CRtString("t"), 7);
         },
         [] { return new CSDSlaveServerConnectGroupResp(); },
         wire::Sid(0) + rspnIds.substr(12) + wire::Str("t") + wire::Le32(7) + wire::Str("") +
             wire::Le16(0) + wire::Bytes({0})},
        {"SlaveServerJoinGroupRqst", 421, 1, true,
         [group] { return new CSDSlaveServerJoinGroupRqst(Src(), Dst(), group); },
         [] { return new CSDSlaveServerJoinGroupRqst(); },
         wire::Str("conf-7") + wire::Le16(300) + wire::Str("Board") + wire::Le32(1) +
             wire::Str("eu") + wire::Str("")},
        {"SlaveServerJoinGroupResp", 422, 1, false,
         [] { return new CSDSlaveServerJoinGroupResp(Src(), Dst(), CRtString("ok"), 0); },
         [] { return new CSDSlaveServerJoinGroupResp(); }, wire::Str("ok") + wire::Le32(0)},
        {"FileInfoRspn", 423, 1, false,
         [] { return new CSDFileInfoRspn(Src(), Dst(), 3, Guid(), 10011); },
         [] { return new CSDFileInfoRspn(); }, wire::Le32(3) + GuidWire() + wire::Le32(10011)},
        {"DataSendItem", 431, 5, false,
         [] {
             auto data = DataBlock(kPiece);
             return new CSDDataSendItem(Src(), Dst(), 3, 4, 19, SD_PRIORITY_HIGHEST, 19, 0,
                                        data.get());
         },
         [] { return new CSDDataSendItem(); },
         wire::Le32(3) + wire::Le32(4) + wire::Le32(19) + wire::Le16(0) + wire::Le32(0) +
             wire::Le32(19) + kPiece},
    };
    return rows;
}

inline std::string HeaderOf(const Row& row) {
    if (row.src0) return wire::Header(row.type, wire::Sid(0), wire::Sid(0), row.dataFlag, 1);
    return wire::Header(row.type, DstWire(), wire::Sid(kSrc), row.dataFlag, 1);
}

}  // namespace sdrows

#endif
