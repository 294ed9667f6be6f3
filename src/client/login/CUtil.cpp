/*
 * Converts raw values into Qt's terms: UTF-16 bytes, font weights, heights and family names, and
 * the login name of the current user. The functions keep no state between calls apart from
 * constant lookup tables. A font value missing from its table is returned unchanged, so callers
 * get no sign that it was not translated.
 */
#include "client/login/CUtil.h"

#include <pwd.h>
#include <unistd.h>

#include <QHash>
#include <QVector>

QString CUtil::UnicodeToString(const unsigned char* data, int byteLength) {
    if (!data || byteLength <= 1) {
        return QString();
    }
    // An odd last byte is dropped: 5 bytes give 2 units.
    const int units = byteLength / 2;
    QVector<ushort> text;
    text.reserve(units);
    for (int i = 0; i < units; ++i) {
        // Low byte first, whatever the machine's own order: 0x2D 0x4E gives 0x4E2D, the character
        // 中.
        const ushort unit = ushort(data[2 * i] | (data[2 * i + 1] << 8));
        // A zero unit ends the text, so a padded fixed-size buffer gives just its text.
        if (unit == 0) {
            break;
        }
        text.append(unit);
    }
    return QString::fromUtf16(text.constData(), text.size());
}

int CUtil::SdkWeightToQtWeight(int weight) {
    static const QHash<int, int> weights = {{100, 0},  {200, 12}, {300, 25}, {400, 50}, {500, 57},
                                            {600, 63}, {700, 75}, {800, 81}, {900, 87}};
    // 400 becomes 50 and 700 becomes 75, while 450 has no entry and stays 450.
    return weights.value(weight, weight);
}

int CUtil::SdkHeightToQtHeight(int height) {
    static const QHash<int, int> heights = {
        {-35, 15},  {-49, 16},  {-56, 17},  {-63, 18},  {-70, 19},  {-77, 20},  {-84, 21},
        {-98, 22},  {-105, 23}, {-112, 24}, {-127, 25}, {-141, 26}, {-155, 27}, {-169, 28},
        {-183, 29}, {-197, 30}, {-254, 31}, {-296, 32}, {-338, 33}, {-508, 34}};
    // Matches exactly: -56 becomes 17, but -57 stays -57.
    return heights.value(height, height);
}

QString CUtil::SdkFontFaceNameToQtFontFaceName(QString face) {
    static const QHash<QString, QString> families = {
        {QStringLiteral("方正舒体"), QStringLiteral("Microsoft YaHei")},
        {QStringLiteral("方正姚体"), QStringLiteral("simsun")},
        {QStringLiteral("仿宋"), QStringLiteral("SimSun")},
        {QStringLiteral("黑体"), QStringLiteral("HeiTi SC")},
        {QStringLiteral("华文彩云"), QStringLiteral("simsun")},
        {QStringLiteral("华文仿宋"), QStringLiteral("STFangsong")},
        {QStringLiteral("华文行楷"), QStringLiteral("STXingkai")},
        {QStringLiteral("华文琥珀"), QStringLiteral("STHupo")},
        {QStringLiteral("华文楷体"), QStringLiteral("STKaiti")},
        {QStringLiteral("华文隶书"), QStringLiteral("STLiti")},
        {QStringLiteral("华文宋体"), QStringLiteral("STSong")},
        {QStringLiteral("华文细黑"), QStringLiteral("STHeiTi")},
        {QStringLiteral("华文新魏"), QStringLiteral("STXingwei")},
        {QStringLiteral("华文中宋"), QStringLiteral("STZhongsong")},
        {QStringLiteral("楷体"), QStringLiteral("KaiTi")},
        {QStringLiteral("隶书"), QStringLiteral("Lithos Pro")},
        {QStringLiteral("宋体"), QStringLiteral("SimSun")},
        {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")},
        {QStringLiteral("新宋体"), QStringLiteral("SimSun_ExtB")},
        {QStringLiteral("幼圆"), QStringLiteral("Yuanti SC")}};
    return families.value(face, face);
}

QString CUtil::GetSystemUserName() {
    const passwd* entry = getpwuid(getuid());
    // getpwuid returns null for a user without an entry, and its result lies in static storage, so
    // the name is copied out.
    return entry && entry->pw_name ? QString::fromUtf8(entry->pw_name) : QString();
}

bool CUtil::DebugEnable() { return false; }
