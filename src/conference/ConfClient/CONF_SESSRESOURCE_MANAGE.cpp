/*
 * Linear searches by m_type over the held list; each acts on the first match and stops, so a later
 * entry of the same type comes to light only after the earlier one is deleted.
 */
#include "conference/ConfClient/CONF_SESSRESOURCE_MANAGE.h"

const CBrenResource* CONF_SESSRESOURCE_MANAGE::Find(unsigned int aType) const {
    for (const CBrenResource& resource : m_resources) {
        if (resource.m_type == aType) return &resource;
    }
    return nullptr;
}

int CONF_SESSRESOURCE_MANAGE::Delete(unsigned int aType) {
    for (auto it = m_resources.begin(); it != m_resources.end(); ++it) {
        if (it->m_type == aType) {
            // Erasing invalidates the iterator, so the loop must be left at once.
            m_resources.erase(it);
            return 1;
        }
    }
    return 0;
}

int CONF_SESSRESOURCE_MANAGE::Change(const CBrenResource& aResource) {
    for (CBrenResource& resource : m_resources) {
        if (resource.m_type == aResource.m_type) {
            resource = aResource;
            return 1;
        }
    }
    return 0;
}
