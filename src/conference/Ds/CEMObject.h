#ifndef CEM_OBJECT_H
#define CEM_OBJECT_H

class CEMArchive;

// The root of the objects that serialise through the document-sharing archive: page content
// objects and data blocks. At this level an object writes and reads nothing.
class CEMObject {
public:
    virtual ~CEMObject() {}

    virtual unsigned GetSerializeSize() { return 0; }
    virtual int SerializeToArchive(CEMArchive&) { return 0; }
    virtual int SerializeFromArchive(CEMArchive&) { return 0; }
};

#endif
