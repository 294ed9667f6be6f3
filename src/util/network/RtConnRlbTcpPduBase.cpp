#include "util/network/RtConnRlbTcpPduBase.h"

unsigned CRtConnRlbTcpPduBase::GetFixLength(unsigned aType) {
    switch (aType) {
        case TYPE_CONN_REQ:
            return 11;
        case TYPE_CONN_RESP:
            return 13;
        case TYPE_DISCONN:
            return 1;
        case TYPE_KEEPALIVE:
            return 3;
        case TYPE_DATA:
            return 5;
        case TYPE_DATA_WITH_ACK:
        case TYPE_DATA_NEED_ACK:
            return 7;
        case TYPE_RTT:
            return 5;
        default:
            return 0;
    }
}
