#ifndef RTTP_ITEM_DELETE_EVENT_H
#define RTTP_ITEM_DELETE_EVENT_H

#include "util/h/RtThreadInterface.h"

class CRTTPItem;

// Deletes a request item on the worker thread, where its channel lives.
class CRTTPItemDeleteEvent : public IRtEvent {
public:
    explicit CRTTPItemDeleteEvent(CRTTPItem* aItem) : m_pItem(aItem) {}
    RtResult OnEventFire() override;

private:
    CRTTPItem* m_pItem;
};

#endif
