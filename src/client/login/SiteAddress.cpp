#include "client/login/SiteAddress.h"

QString SiteAddress::WithScheme(const QString& site) {
    if (site.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        site.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        return site;
    }
    return QStringLiteral("http://") + site;
}
