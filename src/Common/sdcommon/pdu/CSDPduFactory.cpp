#include "Common/sdcommon/pdu/CSDPduFactory.h"

#include <new>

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
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRqst.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRspn.h"
#include "Common/sdcommon/pdu/CSDNodeInfoUpdate.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRqst.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"
#include "Common/sdcommon/pdu/CSDSlaveServerJoinGroupRqst.h"

bool CSDPduFactory::IsKnown(unsigned short aType) {
    return (aType >= CSDPduBase::TYPE_DATA_PUSH &&
            aType <= CSDPduBase::TYPE_NODE_JOIN_GROUP_RSPN) ||
           aType == CSDPduBase::TYPE_NODE_AUTH_RQST || aType == CSDPduBase::TYPE_NODE_AUTH_RSPN ||
           aType == CSDPduBase::TYPE_SLAVE_JOIN_GROUP_RQST;
}

CSDPduBase* CSDPduFactory::Create(unsigned short aType) {
    switch (aType) {
        case CSDPduBase::TYPE_DATA_PUSH:
            return new (std::nothrow) CSDDataPush();
        case CSDPduBase::TYPE_DATA_PUSH_CONFIRM:
            return new (std::nothrow) CSDDataPushConfirm();
        case CSDPduBase::TYPE_DATA_PUSH_ABORT:
            return new (std::nothrow) CSDDataPushAbort();
        case CSDPduBase::TYPE_DATA_PULL_RQST:
            return new (std::nothrow) CSDDataPullRqst();
        case CSDPduBase::TYPE_DATA_PULL_RSPN:
            return new (std::nothrow) CSDDataPullRspn();
        case CSDPduBase::TYPE_DATA_PULL_RSPN_FAIL:
            return new (std::nothrow) CSDDataPullRspnFail();
        case CSDPduBase::TYPE_DATA_PULL_ABORT:
            return new (std::nothrow) CSDDataPullAbort();
        case CSDPduBase::TYPE_DATA_INFO_NOTIFY:
            return new (std::nothrow) CSDDataInfoNotify();
        case CSDPduBase::TYPE_DATA_OWNN_NOTIFY:
            return new (std::nothrow) CSDDataOwnnNotify();
        case CSDPduBase::TYPE_FILE_INFO_UPDATE:
            return new (std::nothrow) CSDFileInfoUpdate();
        case CSDPduBase::TYPE_NODE_INFO_UPDATE:
            return new (std::nothrow) CSDNodeInfoUpdate();
        case CSDPduBase::TYPE_DATA_P2P_CONFIRM:
            return new (std::nothrow) CSDDataP2pConfirm();
        case CSDPduBase::TYPE_NODE_JOIN_GROUP_RQST:
            return new (std::nothrow) CSDNodeJoinGroupRqst();
        case CSDPduBase::TYPE_NODE_JOIN_GROUP_RSPN:
            return new (std::nothrow) CSDNodeJoinGroupRspn();
        case CSDPduBase::TYPE_NODE_AUTH_RQST:
            return new (std::nothrow) CSDNodeAuthRqst();
        case CSDPduBase::TYPE_NODE_AUTH_RSPN:
            return new (std::nothrow) CSDNodeAuthRspn();
        case CSDPduBase::TYPE_SLAVE_JOIN_GROUP_RQST:
            return new (std::nothrow) CSDSlaveServerJoinGroupRqst();
        default:
            return nullptr;
    }
}
