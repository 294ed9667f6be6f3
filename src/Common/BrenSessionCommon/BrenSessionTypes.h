#ifndef BREN_SESSION_TYPES_H
#define BREN_SESSION_TYPES_H

// Value types shared by the conference records and the conference-server PDUs.

// The send queue a PDU goes into on a conference connection; 0 is served first.
enum DATA_Priority : unsigned int {
    DP_HIGHEST = 0,
    DP_HIGH = 1,  // the conference's own requests
    DP_NORMAL = 2,
    DP_LOW = 3,
};

// A conference's status word; its values belong to the conference core. On the wire it takes
// the low 16 bits.
enum CONF_STATUS_TYPE : unsigned int {};

// The action of an update record; it travels as its low 8 bits, so any byte read back is kept.
enum CUpdateType : unsigned int {
    UPDATE_TYPE_ADD = 0,
    UPDATE_TYPE_DELETE = 1,
    UPDATE_TYPE_MODIFY = 2,
    UPDATE_TYPE_SUBSCRIBE = 3,
    UPDATE_TYPE_UNSUBSCRIBE = 4,
    UPDATE_TYPE_NONE = 100,  // an empty record: no action
};

// The type of a resource; types 1, 3, 30 and 32 hold a 256-byte text instead of a number.
enum RESOURCE_TYPE : unsigned int {
    RESOURCE_AS_USER = 8,
    RESOURCE_PLAYER_USER = 9,
    RESOURCE_SENDTO323_INFO = 22,
};

// The transport kind of a TransportAddress.
enum Net_Protocol_Type : unsigned int {
    NET_PROTOCOL_NONE = 0,
    NET_PROTOCOL_UDP = 1,
    NET_PROTOCOL_TCP = 2,
    NET_PROTOCOL_HTTP = 4,
    NET_PROTOCOL_SSL = 16,
    NET_PROTOCOL_RUDP = 32,
};

// Telephone operations; one byte on the wire.
enum OpType : unsigned int {
    OP_TYPE_INVITE = 1,  // also "added" in a telephone-user update
    OP_TYPE_EJECT = 2,
};

// The kind of telephone server registering with the CTI server; one byte on the wire.
enum CTI_Server_Type : unsigned int {};

// A conference-server PDU whose type word the decoding factory does not know, or whose
// decoding threw.
const int BREN_SVR_PDU_UNKNOWN = 1236;

#endif
