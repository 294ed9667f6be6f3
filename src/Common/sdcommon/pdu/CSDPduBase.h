#ifndef CSD_PDU_BASE_H
#define CSD_PDU_BASE_H

#include <atomic>

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "util/h/RtString.h"

// The base of every shared-data PDU (types 401 to 431): the plain 32-byte conference header,
// destination before source, priority 1, data flag 5 for the three data PDUs and 1 for the
// rest. A body class encodes the header through this base, then its own fields.
//
// A PDU object belongs to the thread that builds or decodes it.
class CSDPduBase : public CBrenSvrPduBase {
public:
    enum {
        DATA_FLAG_CONTROL = 1,
        DATA_FLAG_BLOCK_DATA = 5,
    };

    enum PduType : unsigned short {
        TYPE_DATA_PUSH = 401,
        TYPE_DATA_PUSH_CONFIRM = 402,
        TYPE_DATA_PUSH_ABORT = 403,
        TYPE_DATA_PULL_RQST = 404,
        TYPE_DATA_PULL_RSPN = 405,
        TYPE_DATA_PULL_RSPN_FAIL = 406,
        TYPE_DATA_PULL_ABORT = 407,
        TYPE_DATA_INFO_NOTIFY = 408,
        TYPE_DATA_OWNN_NOTIFY = 409,
        TYPE_FILE_INFO_UPDATE = 410,
        TYPE_NODE_INFO_UPDATE = 411,
        TYPE_DATA_P2P_CONFIRM = 412,
        TYPE_NODE_JOIN_GROUP_RQST = 413,
        TYPE_NODE_JOIN_GROUP_RSPN = 414,
        TYPE_NODE_AUTH_RQST = 416,
        TYPE_NODE_AUTH_RSPN = 417,
        TYPE_FILE_INFO_RQST = 418,
        TYPE_SLAVE_CONNECT_GROUP_RQST = 419,
        TYPE_SLAVE_CONNECT_GROUP_RESP = 420,
        TYPE_SLAVE_JOIN_GROUP_RQST = 421,
        TYPE_SLAVE_JOIN_GROUP_RESP = 422,
        TYPE_FILE_INFO_RSPN = 423,
        TYPE_DATA_SEND_ITEM = 431,
    };

    CSDPduBase();
    CSDPduBase(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
               unsigned int aDataFlag);
    ~CSDPduBase() override;

    // The header. Node ids go out as they are: the shared-data server hands out ids that the
    // conference header's validity rule does not know, and a skipped id would shift every
    // field behind it.
    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    // The room a sender reserves: the header alone here, the header and body in each class.
    unsigned int GetLength() const override { return HEADER_LENGTH; }

    bool IsDataPdu() const { return IsDataType(m_type); }
    static bool IsDataType(unsigned short aType) {
        return aType == TYPE_DATA_PUSH || aType == TYPE_DATA_PULL_RSPN ||
               aType == TYPE_DATA_SEND_ITEM;
    }

    // The type word at the read position, without consuming it; a block of fewer than two
    // bytes gives type 0 and the read's failure.
    static int PeekType(CRtMessageBlock& aBlock, unsigned short& aType);
    // RT_OK with `aPdu` holding one reference; otherwise `aPdu` stays null and the answer is
    // RT_ERROR_FAILURE (no class for the type, or the body did not decode) or
    // RT_ERROR_OUT_OF_MEMORY.
    static int DecodePdu(CRtMessageBlock& aBlock, CSDPduBase*& aPdu);

    static CRtString GetStatisticsTraceInfo();

    static std::atomic<int> s_pdu_createcount;
    static std::atomic<int> s_pdu_destoycount;
};

#endif
