#ifndef CDS_COMPOSTION_H
#define CDS_COMPOSTION_H

#include <list>

#include "conference/Ds/CDSObjBase.h"

// A model object that owns an ordered list of children found by id: the document manager's
// documents, a document's pages, a page's annotations. Ids are not unique: every lookup and
// removal takes the first child in insertion order. Used on the library's main thread.
class CDSCompostion : public CDSObjBase {
public:
    CDSCompostion() {}
    ~CDSCompostion() override;

    CDSCompostion(const CDSCompostion&) = delete;
    CDSCompostion& operator=(const CDSCompostion&) = delete;

    // Takes ownership; null is ignored.
    void Insert(CDSObjBase* object);
    CDSObjBase* FindByID(unsigned id) const;
    // The first annotation child with this object id drawn by `userId`; other children never.
    CDSObjBase* FindByID(unsigned id, unsigned userId) const;
    // Deletes the first child whose id is `object`'s; `object` itself is left alone.
    void Remove(CDSObjBase* object);
    void RemoveByID(unsigned id);
    unsigned GetCompostorCount() const { return static_cast<unsigned>(m_listObj.size()); }
    CDSObjBase* First() const { return m_listObj.empty() ? nullptr : m_listObj.front(); }
    void Clear();

protected:
    typedef std::list<CDSObjBase*> ObjectList;
    const ObjectList& Children() const { return m_listObj; }

private:
    ObjectList m_listObj;
};

#endif
