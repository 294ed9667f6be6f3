#ifndef CLIENT_DS_BRENDSRECORDS_H
#define CLIENT_DS_BRENDSRECORDS_H

#include <QMetaType>
#include <cstdint>

// The plain records the document-sharing sink hands to the document view. Each one a signal
// carries is a fresh heap copy that becomes the receiver's, byte arrays allocated with new[].
namespace bvkconf {

struct BrenBuffer {
    unsigned char* pData = nullptr;
    int nLength = 0;
};

struct __tagBrenDocInfo {
    int nDocID = 0;
    int nPageCount = 0;
    int nCurrentPageID = 0;
    char* pDocName = nullptr;  // NUL-terminated UTF-8, owned
    int nDocNameLen = 0;       // bytes including the NUL
};

struct __tagBrenPageInfo {
    int nDocID = 0;
    int nPageID = 0;
    int nWidth = 0;
    int nHeight = 0;
};

// Begins with the layout of BrenBuffer, so that it serves wherever a buffer is expected.
struct __tagBrenImageInfo : BrenBuffer {
    int nFormat = 0;
};

enum AntActionType {
    ANT_ACTION_ADD = 1,
    ANT_ACTION_REMOVE = 2,
    ANT_ACTION_REMOVE_USER = 4,
    ANT_ACTION_REMOVE_ALL = 8,
};

// For an addition the value is a pointer to an annotation copy the record owns; for a removal
// the annotation object id; for the removal of a user's annotations the user id.
struct CAnt_Action {
    int nActionType = 0;
    uint64_t nValue = 0;
};

}  // namespace bvkconf

typedef bvkconf::__tagBrenPageInfo BrenPageInfo;
typedef bvkconf::__tagBrenImageInfo BrenImageInfo;
typedef bvkconf::CAnt_Action CAnt_Action;

// Only pointers to them cross threads, queued from the sink to the document view.
Q_DECLARE_METATYPE(BrenPageInfo*)
Q_DECLARE_METATYPE(BrenImageInfo*)
Q_DECLARE_METATYPE(CAnt_Action*)

#endif
