#include "util/h/RtThreadSummedCount.h"

#include <mutex>

namespace {
// One thread's shares of every count. A thread that ends gives its slot back with the shares in
// it, and the next new thread raises from there, so the sums stay whole and the slots are as
// many as threads ever ran at once.
struct Slot {
    std::atomic<unsigned> shares[CRtThreadSummedCount::kMaxCounts] = {};
    Slot* next = nullptr;  // under the registry's lock, as is inUse
    bool inUse = false;
};

// Never destroyed: counts are raised and read until the process has gone.
struct Registry {
    std::mutex mutex;
    Slot* slots = nullptr;  // every slot made, under the lock
};

Registry& Slots() {
    static Registry* s_registry = new Registry;
    return *s_registry;
}

// For raises on a thread after its slot went back, from destructors that run while it ends:
// shared by all such threads, so raised with locked adds.
Slot s_AfterEnd;

// Initial-exec: a raise reads the slot without a call into the dynamic loader.
__attribute__((tls_model("initial-exec"))) thread_local Slot* t_pSlot = nullptr;

// Gives the thread's slot back as the thread ends.
struct SlotReturn {
    ~SlotReturn() {
        Registry& registry = Slots();
        std::lock_guard<std::mutex> lock(registry.mutex);
        if (t_pSlot && t_pSlot != &s_AfterEnd) t_pSlot->inUse = false;
        t_pSlot = &s_AfterEnd;
    }
    bool armed = false;
};
thread_local SlotReturn t_SlotReturn;

Slot* ClaimSlot() {
    // Touching it makes the thread give the slot back when it ends.
    t_SlotReturn.armed = true;
    Registry& registry = Slots();
    std::lock_guard<std::mutex> lock(registry.mutex);
    Slot* slot = registry.slots;
    while (slot && slot->inUse) slot = slot->next;
    if (!slot) {
        slot = new Slot;
        slot->next = registry.slots;
        registry.slots = slot;
    }
    slot->inUse = true;
    t_pSlot = slot;
    return slot;
}
}  // namespace

void CRtThreadSummedCount::Raise() {
    Slot* slot = t_pSlot;
    if (!slot) slot = ClaimSlot();
    std::atomic<unsigned>& share = slot->shares[m_nIndex];
    if (slot == &s_AfterEnd)
        share.fetch_add(1, std::memory_order_relaxed);
    else
        share.store(share.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

int CRtThreadSummedCount::load(std::memory_order /*aOrder*/) const {
    Registry& registry = Slots();
    std::lock_guard<std::mutex> lock(registry.mutex);
    unsigned sum = s_AfterEnd.shares[m_nIndex].load(std::memory_order_relaxed);
    for (const Slot* slot = registry.slots; slot; slot = slot->next)
        sum += slot->shares[m_nIndex].load(std::memory_order_relaxed);
    return static_cast<int>(sum);
}
