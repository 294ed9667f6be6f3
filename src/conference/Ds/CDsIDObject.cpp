/*
 * Gives page content objects their type and id, writes and reads the common header, and picks the
 * class to create for a type code. To decode, a caller creates an object from the archive and then
 * lets that object read the same encoding from its start.
 */
#include "conference/Ds/CDsIDObject.h"

#include "conference/Ds/CDsEmfObject.h"
#include "conference/Ds/CDsJpegObject.h"
#include "conference/Ds/CDsPngObject.h"
#include "conference/Ds/CEMArchive.h"
#include "util/h/RtDebug.h"

unsigned CDsIDObject::s_dwCurObjId = 0;

void CDsIDObject::ResetObjIDCounter() { s_dwCurObjId = 0; }

CDsIDObject::CDsIDObject() : CDsIDObject(0) {}

// Each construction uses up an id, even for an object about to be decoded, whose id ReadHeader
// then replaces. The counter is a plain static without a lock.
CDsIDObject::CDsIDObject(unsigned type)
    : m_dwReserved(0), m_dwObjID(s_dwCurObjId++), m_dwObjType(type) {}

int CDsIDObject::SerializeToArchive(CEMArchive& ar) {
    ar << m_dwObjType << m_dwReserved << m_dwObjID;
    return 1;
}

int CDsIDObject::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    return 1;
}

void CDsIDObject::ReadHeader(CEMArchive& ar) { ar >> m_dwObjType >> m_dwReserved >> m_dwObjID; }

CDsIDObject* CDsIDObject::CreateObject(int type) {
    switch (type) {
        case OBJ_TYPE_JPEG:
            return new CDsJpegObject;
        case OBJ_TYPE_PNG:
            return new CDsPngObject;
        default:
            return nullptr;
    }
}

CDsIDObject* CDsIDObject::CreateObject(CEMArchive& ar) {
    int position = ar.Tell();
    unsigned type = 0;
    ar >> type;
    // ReadHeader reads the type again, so without stepping back it would take the reserved word
    // for the type and shift all that follows.
    ar.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, position);
    RT_INFO_TRACE("CDsIDObject* CDsIDObject::CreateObject(CDsArchive& ar):dwObjType:" << type);
    switch (type) {
        case OBJ_TYPE_EMF:
            return new CDsEmfObject;
        case OBJ_TYPE_DIB:
            return new CDsDibObject;
        case OBJ_TYPE_JPEG:
            return new CDsJpegObject;
        case OBJ_TYPE_PNG:
            return new CDsPngObject;
        default:
            return nullptr;
    }
}
