#include "client/settings/SettingsOption.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextDocument>
#include <algorithm>

#include "client/dialogs/TextRoom.h"
#include "client/login/CAppConfig.h"

namespace SettingsOption {

void LoadCheckBox(QCheckBox* box, const char* key) {
    QMap<QString, QString>& settings = g_pAppConfig->configMap;
    const QString name = QString::fromLatin1(key);
    if (!settings.contains(name)) {
        settings.insert(name, QStringLiteral("0"));
        box->setCheckState(Qt::Unchecked);
        return;
    }
    box->setCheckState(static_cast<Qt::CheckState>(settings.value(name).toInt()));
}

void StoreCheckState(const char* key, int state) {
    if (state < 0 || state > 2) return;
    g_pAppConfig->configMap.insert(QString::fromLatin1(key), QString::number(state));
}

void LoadSlider(QSlider* slider, const char* key, int defaultValue) {
    QMap<QString, QString>& settings = g_pAppConfig->configMap;
    const QString name = QString::fromLatin1(key);
    if (!settings.contains(name)) {
        settings.insert(name, QString::number(defaultValue));
        slider->setValue(defaultValue);
        return;
    }
    slider->setValue(settings.value(name).toInt());
}

void StoreValue(const char* key, int value) {
    g_pAppConfig->configMap.insert(QString::fromLatin1(key), QString::number(value));
}

namespace {
// Widens the widget to what its text needs from its left edge, and makes it as tall as a line
// of its font around its middle.
void Grow(QWidget* widget) {
    widget->ensurePolished();
    const int width = std::max(widget->width(), widget->sizeHint().width());
    const int height = std::max(widget->height(), QFontMetrics(widget->font()).height());
    const int top = widget->y() - (height - widget->height()) / 2;
    widget->setGeometry(widget->x(), std::max(0, top), width, height);
}
}  // namespace

// Plain labels and buttons are fitted around their text's anchor; check boxes and labels of
// rich text, which that does not measure, grow from their corner.
void FitTexts(QWidget* page) {
    TextRoom::FitAll(page);
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) Grow(box);
    for (QLabel* label : page->findChildren<QLabel*>())
        if (Qt::mightBeRichText(label->text())) Grow(label);
}

}  // namespace SettingsOption
