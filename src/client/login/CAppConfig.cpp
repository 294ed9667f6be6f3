#include "client/login/CAppConfig.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <cstdio>

CAppConfig* CAppConfig::m_pAppConfigInstance = nullptr;
CAppConfig* g_pAppConfig = nullptr;

namespace {

const char kFileName[] = "/info_config.ini";
// Longer lines are not settings anyone wrote; they are dropped rather than held in memory.
const qint64 kMaxLineBytes = 64 * 1024;

// A value may hold line breaks (a nickname, a conference name from the site); written raw they
// would split the entry and turn its tail into keys at the next start.
QString escapeValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == QLatin1Char('\\')) {
            out += QLatin1String("\\\\");
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("\\r");
        } else {
            out += c;
        }
    }
    return out;
}

QString unescapeValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(i + 1);
            if (next == QLatin1Char('\\') || next == QLatin1Char('n') || next == QLatin1Char('r')) {
                out += next == QLatin1Char('n')   ? QChar('\n')
                       : next == QLatin1Char('r') ? QChar('\r')
                                                  : QChar('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Reads one line of at most kMaxLineBytes; a longer one is consumed to its end and reported
// as too long so that the caller drops it.
bool readLine(QFile& file, QByteArray& line, bool& tooLong) {
    // QIODevice::readLine(n) reads at most n - 1 bytes.
    line = file.readLine(kMaxLineBytes + 2);
    if (line.isEmpty()) {
        return false;
    }
    tooLong = line.size() > kMaxLineBytes;
    for (QByteArray rest = line; tooLong && !rest.endsWith('\n');) {
        rest = file.readLine(kMaxLineBytes + 2);
        if (rest.isEmpty()) {
            break;
        }
    }
    return true;
}

}  // namespace

CAppConfig::CAppConfig() { readConfig(); }

CAppConfig* CAppConfig::GetAppConfigInstance() {
    if (!m_pAppConfigInstance) {
        m_pAppConfigInstance = new CAppConfig;
    }
    return m_pAppConfigInstance;
}

void CAppConfig::Destory() {
    delete m_pAppConfigInstance;
    m_pAppConfigInstance = nullptr;
}

QString CAppConfig::getConfigPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    const QString path = base + QStringLiteral("/brenvik");
    qDebug() << "CAppConfig config path" << path;
    if (!QDir(path).exists() && !QDir().mkpath(path)) {
        perror("mkdir");
        qDebug() << "创建 brenvik 文件夹失败";
    }
    return path;
}

QString CAppConfig::getConfId() { return configMap.value(QStringLiteral("confId")); }

void CAppConfig::readConfig() {
    QFile file(getConfigPath() + QLatin1String(kFileName));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Text)) {
        qDebug() << "打开配置文件失败";
        return;
    }
    QByteArray raw;
    bool tooLong = false;
    while (readLine(file, raw, tooLong)) {
        if (tooLong) {
            continue;
        }
        const int zero = raw.indexOf('\0');
        if (zero >= 0) {
            raw.truncate(zero);
        }
        QString line = QString::fromUtf8(raw);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0 || colon + 1 == line.size()) {
            continue;
        }
        configMap[line.left(colon)] = unescapeValue(line.mid(colon + 1));
    }
    file.close();
    qDebug() << "调用构造函数结束";
}

void CAppConfig::WriteConfig() {
    qDebug() << "配置信息写入配置文件";
    if (!m_pAppConfigInstance) {
        return;
    }
    qDebug() << "不为空";
    // Written beside the old file and renamed over it, so a full disk leaves the old settings.
    // Not synced to the disk first: the join waits on this write, and a sync held the window
    // for as long as a busy disk took; the rename alone keeps the old or the new file whole.
    const QString path = getConfigPath() + QLatin1String(kFileName);
    const QString written = path + QLatin1String(".new");
    QFile file(written);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        qDebug() << "打开配置文件失败";
        return;
    }
    bool whole = true;
    for (auto it = configMap.constBegin(); it != configMap.constEnd(); ++it) {
        if (it.key() == QLatin1String("confPwd")) {
            continue;
        }
        qDebug() << it.key();
        const QByteArray line =
            (it.key() + QLatin1Char(':') + escapeValue(it.value()) + QLatin1Char('\n')).toUtf8();
        whole = whole && file.write(line) == line.size();
    }
    file.close();
    whole = whole && file.error() == QFileDevice::NoError;
    if (!whole || std::rename(QFile::encodeName(written).constData(),
                              QFile::encodeName(path).constData()) != 0) {
        QFile::remove(written);
        qDebug() << "打开配置文件失败";
    }
    qDebug() << "配置信息写入配置文件";
}
