#ifndef SITE_ADDRESS_H
#define SITE_ADDRESS_H

#include <QString>

// The site address as the user typed it, made into a URL the site client accepts: an
// "http://" or "https://" scheme in any case is kept, anything else gets "http://" in front.
class SiteAddress {
public:
    static QString WithScheme(const QString& site);
};

#endif
