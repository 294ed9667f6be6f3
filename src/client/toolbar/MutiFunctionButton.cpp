/*
 * Steps through a list of functions, one per press, by copying the next one's images into the base
 * button. The base class does the painting and emits the click at release, with the name that the
 * press has stored.
 */
#include "client/toolbar/MutiFunctionButton.h"

MutiFunctionButton::MutiFunctionButton(int count, const QStringList& names,
                                       const QStringList& normalImages, const QStringList& onImages,
                                       const QStringList& downImages, const QString& caption)
    : m_count(count) {
    // Shorter image lists would be read past their ends.
    if (count <= 0 || names.size() != count || normalImages.size() != count ||
        onImages.size() != count || downImages.size() != count)
        return;
    for (int i = 0; i < count; ++i)
        m_functions.append({names[i], normalImages[i], onImages[i], downImages[i]});
    // With a caption given, the name is left unset until the first press.
    if (caption.isEmpty()) setName(m_functions[0].name);
    showFunction(0);
}

void MutiFunctionButton::showFunction(int index) {
    // The index is not checked here; callers pass only valid ones.
    const Function& function = m_functions[index];
    m_normalImage = function.normalImage;
    m_onImage = function.onImage;
    m_downImage = function.downImage;
}

void MutiFunctionButton::changed2Function(int n) {
    if (n < 0 || n >= m_functions.size()) return;
    m_current = n;
    showFunction(n);
    emit repaint(rect());
}

void MutiFunctionButton::mouseDown(const QPoint& point) {
    if (m_functions.isEmpty() || !rect().contains(point)) return;
    // Taken before the step: pressing while A is shown names the button A and shows B, so the
    // release reports A.
    const QString shownName = m_functions[m_current].name;
    setLook(LookDown);
    m_current = (m_current + 1) % m_count;
    setName(shownName);
    showFunction(m_current);
    emit repaint(rect());
}
