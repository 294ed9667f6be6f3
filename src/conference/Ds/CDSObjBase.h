#ifndef CDS_OBJ_BASE_H
#define CDS_OBJ_BASE_H

// An object of the document model with the id it is found by in its owner's list: a document,
// a page or an annotation. Used on the library's main thread.
class CDSObjBase {
public:
    CDSObjBase() : m_dwID(0) {}
    virtual ~CDSObjBase() {}

    // Copies this object's id into `target` (nothing for null); subclasses extend it.
    virtual void CloneObject(CDSObjBase* target) {
        if (target) target->SetID(m_dwID);
    }

    void SetID(unsigned id) { m_dwID = id; }
    unsigned GetID() const { return m_dwID; }

private:
    unsigned m_dwID;
};

#endif
