#include "client/ds/PageFileName.h"

#include <QRegularExpression>

QString PageFileName::Propose(const QString& documentName, int pageId) {
    QString name = documentName;
    // A short suffix of letters and digits is the shared file's type, which the picture is not.
    static const QRegularExpression suffix(QStringLiteral("\\.[A-Za-z0-9]{1,5}$"));
    name.remove(suffix);
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    name.truncate(kMaxNameCharacters);
    if (!name.isEmpty() && QChar(name.back()).isHighSurrogate()) name.chop(1);  // half a character
    name = name.trimmed();
    if (name.isEmpty()) name = QStringLiteral("未命名");
    if (pageId > 0) name += QStringLiteral("_第%1页").arg(pageId);
    return name + QStringLiteral(".jpg");
}
