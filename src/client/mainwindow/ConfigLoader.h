#ifndef CONFIGLOADER_H
#define CONFIGLOADER_H

#include <QObject>

// Announces the stored video settings when a join succeeds, before the settings dialog exists.
// Lives for one join handler on the GUI thread.
class ConfigLoader : public QObject {
    Q_OBJECT

public:
    // Emits each stored value that reads exactly "0" or "2"; anything else emits nothing. A
    // missing key is entered with an empty value, as reading the settings map does.
    void load();

signals:
    void disableDevice(int state);
    void mirrorMyvideo(int state);
    void autosetMyvideo(int state);
    void alwaysShowName(int state);
};

#endif  // CONFIGLOADER_H
