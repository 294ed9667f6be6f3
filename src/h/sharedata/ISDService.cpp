/*
 * Keeps the process's service and its maker in atomics, so Instance can create the service on
 * demand without a lock.
 */
#include "h/sharedata/ISDService.h"

#include <atomic>

namespace {
std::atomic<ISDService*> s_service{nullptr};
std::atomic<ISDService* (*)()> s_maker{nullptr};
}  // namespace

ISDService* ISDService::Instance() {
    if (ISDService* service = s_service.load()) return service;
    ISDService* (*maker)() = s_maker.load();
    if (!maker) return nullptr;
    ISDService* made = maker();
    // A failed exchange loads the installed pointer into none, so returning none then yields the
    // service in force.
    ISDService* none = nullptr;
    // A service installed meanwhile (a test's) stays in force.
    if (made && !s_service.compare_exchange_strong(none, made)) return none;
    return made;
}

ISDService* ISDService::SetInstance(ISDService* aService) { return s_service.exchange(aService); }

void ISDService::SetMaker(ISDService* (*aMaker)()) { s_maker.store(aMaker); }
