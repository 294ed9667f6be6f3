#ifndef PACKAGES_TYPE_H
#define PACKAGES_TYPE_H

#include <iterator>
#include <list>

#include "Common/BrenSessionCommon/videobuffer/CDataPackage.h"

// A send buffer's queue, oldest package at the front. A list, so that removing a package
// leaves every other position valid while a drop walk goes on. It only holds the pointers:
// deleting the packages is the buffer's job.
class PackagesType : public std::list<CDataPackage*> {
public:
    // Removes the element and returns the position after it.
    iterator myErase(iterator aPosition) { return erase(aPosition); }

    // Removes the element `aPosition` designates and returns a reverse position designating
    // the element before it, towards the front, where a backward walk goes on.
    reverse_iterator myErase(reverse_iterator aPosition) {
        return reverse_iterator(erase(std::prev(aPosition.base())));
    }
};

#endif
