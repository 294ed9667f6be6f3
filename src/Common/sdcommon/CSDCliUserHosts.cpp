/*
 * Chooses the service the links use: an installed one, or else the process's CSDService instance.
 */
#include "Common/sdcommon/CSDCliUserHosts.h"

#include "Common/sdcommon/CSDService.h"

namespace {
ISDCliUserService* s_service = nullptr;
}  // namespace

void SetSDCliUserService(ISDCliUserService* aService) { s_service = aService; }

ISDCliUserService& GetSDCliUserService() {
    return s_service ? *s_service : *CSDService::Instance();
}
