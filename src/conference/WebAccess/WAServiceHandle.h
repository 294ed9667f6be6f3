#ifndef WA_SERVICE_HANDLE_H
#define WA_SERVICE_HANDLE_H

#include <tinyxml.h>

#include <vector>

#include "conference/WebAccess/WARecords.h"

// Reads the service-list reply. A service that is neither a client application nor the
// default one gets a proxy login address carrying the encrypted password: that address is a
// secret and is never logged.
class WAServiceHandle {
public:
    WAServiceHandle(const CRtString& aPassword, const WAUserInfo& aUser);

    // aServices is emptied first. 0, or 4001 for a reply that is not XML.
    int Parse(const CRtString& aReply, unsigned char*& aBuffer, unsigned int& aLength,
              const CRtString& aKey, std::vector<WAService>& aServices);

private:
    CRtString m_password;
    WAUserInfo m_user;
    WAServer m_loginBase;  // nothing fills it: the address starts with "cas/login?"
    TiXmlDocument m_doc;
};

#endif
