#include "RTTPItemDeleteEvent.h"

#include "RTTPItem.h"

RtResult CRTTPItemDeleteEvent::OnEventFire() {
    delete m_pItem;
    return RT_OK;
}
