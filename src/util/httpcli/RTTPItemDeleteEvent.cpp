#include "util/httpcli/RTTPItemDeleteEvent.h"

#include "util/httpcli/RTTPItem.h"

RtResult CRTTPItemDeleteEvent::OnEventFire() {
    delete m_pItem;
    return RT_OK;
}
