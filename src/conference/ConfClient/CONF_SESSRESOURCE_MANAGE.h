#ifndef CONF_SESSRESOURCE_MANAGE_H
#define CONF_SESSRESOURCE_MANAGE_H

#include <list>

#include "Common/BrenSessionCommon/CBrenResource.h"

// The conference resources the conference client has been told of, in arrival order. A
// second resource of a type already held is kept behind the first, and every lookup finds
// the first. Lives on the library's main thread.
class CONF_SESSRESOURCE_MANAGE {
public:
    void Add(const CBrenResource& aResource) { m_resources.push_back(aResource); }
    // Null when no resource of the type is held.
    const CBrenResource* Find(unsigned int aType) const;
    // 1 when a resource of the type was there, else 0.
    int Delete(unsigned int aType);
    int Change(const CBrenResource& aResource);
    void RemoveAll() { m_resources.clear(); }

private:
    std::list<CBrenResource> m_resources;
};

#endif
