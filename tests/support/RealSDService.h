#ifndef REAL_SD_SERVICE_H
#define REAL_SD_SERVICE_H

#include "Common/sdcommon/CSDService.h"
#include "h/sharedata/ISDService.h"

// For a process that builds the library's components itself instead of starting the library:
// its conferences make the real shared-data service on their first shared-data use, as the
// library's own start names it.
namespace sdtest {
inline void UseRealSDService() { ISDService::SetMaker(&CSDService::Make); }
}  // namespace sdtest

#endif
