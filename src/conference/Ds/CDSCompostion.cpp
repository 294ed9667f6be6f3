/*
 * Keeps the owned children in insertion order and finds them by walking the list, so a lookup
 * costs time in proportion to its length. Whatever leaves the list here is deleted, which ends
 * every pointer an earlier lookup gave out.
 */
#include "conference/Ds/CDSCompostion.h"

#include "conference/Annotation/BrenAnnotation.h"

CDSCompostion::~CDSCompostion() { Clear(); }

void CDSCompostion::Insert(CDSObjBase* object) {
    if (object) m_listObj.push_back(object);
}

CDSObjBase* CDSCompostion::FindByID(unsigned id) const {
    for (CDSObjBase* child : m_listObj) {
        if (child->GetID() == id) return child;
    }
    return nullptr;
}

CDSObjBase* CDSCompostion::FindByID(unsigned id, unsigned userId) const {
    for (CDSObjBase* child : m_listObj) {
        // Matches the annotation's own object id, not the GetID that the other lookup compares.
        auto* annotation = dynamic_cast<bvkconf::CBrenAntBase*>(child);
        if (annotation && annotation->GetAtnObjectID() == id && annotation->GetUserID() == userId) {
            return child;
        }
    }
    return nullptr;
}

void CDSCompostion::Remove(CDSObjBase* object) {
    if (object) RemoveByID(object->GetID());
}

void CDSCompostion::RemoveByID(unsigned id) {
    for (auto it = m_listObj.begin(); it != m_listObj.end(); ++it) {
        if ((*it)->GetID() == id) {
            CDSObjBase* child = *it;
            m_listObj.erase(it);
            delete child;
            return;
        }
    }
}

void CDSCompostion::Clear() {
    // The list is emptied before the first delete, so a child's destructor never meets
    // half-deleted siblings in it.
    ObjectList children;
    children.swap(m_listObj);
    for (CDSObjBase* child : children) delete child;
}
