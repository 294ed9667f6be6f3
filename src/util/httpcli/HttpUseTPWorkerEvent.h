#ifndef HTTP_USE_TP_WORKER_EVENT_H
#define HTTP_USE_TP_WORKER_EVENT_H

#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"
#include "util/httpcli/RTTPItem.h"
#include "util/httpcli/SiteRTTP.h"

// Carries one site request from the caller's thread to the worker thread, holding the site
// client and the item alive until it has run there.
class CHttpUseTPWorkerEvent : public IRtEvent {
public:
    CHttpUseTPWorkerEvent(CSiteRTTP* aSite, CRTTPItem* aRequest);
    ~CHttpUseTPWorkerEvent() override;

    RtResult OnEventFire() override;

private:
    CRtAutoPtr<CSiteRTTP> m_site;
    CRtAutoPtr<CRTTPItem> m_request;
};

#endif
