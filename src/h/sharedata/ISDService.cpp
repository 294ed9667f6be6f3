#include "h/sharedata/ISDService.h"

#include <atomic>

namespace {
std::atomic<ISDService*> s_service{nullptr};
}

ISDService* ISDService::Instance() { return s_service.load(); }

ISDService* ISDService::SetInstance(ISDService* aService) { return s_service.exchange(aService); }
