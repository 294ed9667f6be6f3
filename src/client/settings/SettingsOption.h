#ifndef SETTINGSOPTION_H
#define SETTINGSOPTION_H

#include <QCheckBox>
#include <QSlider>
#include <QString>

// How the settings pages keep their choices in the settings map: a check box's Qt check state
// as "0", "1" or "2", a slider's value as decimal text. GUI thread only.
namespace SettingsOption {

// A missing key is entered with "0" and leaves the box unchecked; a stored value sets the box's
// state (text that is no number reads as 0). Setting the state runs the box's change slot.
void LoadCheckBox(QCheckBox* box, const char* key);
// Writes the state under the key; a state other than 0, 1 or 2 writes nothing.
void StoreCheckState(const char* key, int state);
// A missing key is entered with defaultValue; a stored one moves the slider.
void LoadSlider(QSlider* slider, const char* key, int defaultValue);
void StoreValue(const char* key, int value);
// The page's labels, buttons and check boxes get the room their texts need in the font they
// have, keeping the form's places where the texts fit.
void FitTexts(QWidget* page);

}  // namespace SettingsOption

#endif  // SETTINGSOPTION_H
