/*
 * Shows one picture at a time on a label, chosen from the current state's record as the pointer
 * enters, presses, releases and leaves. States are found by id in m_states, and m_current keeps
 * the result, so that only SetState and a release look it up again. While m_current is null,
 * entering, leaving and pressing change no picture. A release on an enabled button ends in one
 * signal, either close or click.
 */
#include "client/toolbar/CMyButton.h"

#include <QDebug>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

CMyButton::CMyButton(QWidget* parent, QRect geometry, const QString& normal, const QString& hover,
                     const QString& pressed, const QString& caption, bool closeBox)
    : QLabel(parent), m_geometry(geometry) {
    // The first state must exist before front() is taken on the next line.
    AddStateIcon(normal, hover, pressed, caption, closeBox);
    m_current = m_states.front().get();

    move(geometry.topLeft());
    setFixedSize(geometry.width(), geometry.height());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setObjectName("verticalLayout");
    layout->addWidget(new QWidget(this));
    auto* captionLabel = new QLabel(this);
    captionLabel->setText(
        QFontMetrics(QFont()).elidedText(caption, Qt::ElideMiddle, kCaptionWidth));
    QPalette palette = captionLabel->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    captionLabel->setPalette(palette);
    captionLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(captionLabel);
    setToolTip(caption);
    setStyleSheet("QToolTip {background-color:white}");

    ShowPicture(normal);
}

CMyButton::~CMyButton() = default;

int CMyButton::AddStateIcon(const QString& normal, const QString& hover, const QString& pressed,
                            const QString& text, bool closeBox) {
    auto state = std::make_unique<StateInfo>();
    // The id is the count, not a fresh number: after a delete two records can share an id,
    // and the first one wins every look-up.
    state->id = static_cast<int>(m_states.size());
    state->normal = normal;
    state->hover = hover;
    state->pressed = pressed;
    state->text = text;
    state->closeBox = closeBox;
    m_states.push_back(std::move(state));
    return m_states.back()->id;
}

// The pointer survives later additions, since the vector holds pointers to separately allocated
// records; it dies with its state in DeletStateIcon.
CMyButton::StateInfo* CMyButton::GetStateInfo(int id) const {
    for (const auto& state : m_states) {
        if (state->id == id) return state.get();
    }
    return nullptr;
}

// Only the record changes: the picture on screen stays until the next pointer event or SetState
// loads one.
void CMyButton::ChangeIconByStateID(int id, const QString& normal, const QString& hover,
                                    const QString& pressed, const QString& text, bool closeBox) {
    StateInfo* state = GetStateInfo(id);
    if (!state) return;
    state->normal = normal;
    state->hover = hover;
    state->pressed = pressed;
    state->text = text;
    state->closeBox = closeBox;
}

// An unknown id is still stored as the state number, but leaves no current record and the old
// picture on screen.
void CMyButton::SetState(int id) {
    m_state = id;
    m_current = GetStateInfo(id);
    if (m_current) ShowPicture(m_current->normal);
}

int CMyButton::GetState() const { return m_state; }

void CMyButton::DeletStateIcon(int id) {
    for (auto it = m_states.begin(); it != m_states.end(); ++it) {
        if ((*it)->id != id) continue;
        // Cleared before the erase frees the record, or the pointer handlers would read freed
        // memory.
        if (it->get() == m_current) m_current = nullptr;
        m_states.erase(it);
        return;
    }
}

void CMyButton::EnableStateSwitch(bool enable) { m_stateSwitch = enable; }

void CMyButton::enterEvent(QEvent* event) {
    if (!isEnabled()) return;
    if (m_current) ShowPicture(m_current->hover);
    QLabel::enterEvent(event);
}

void CMyButton::leaveEvent(QEvent*) {
    if (!isEnabled()) return;
    if (m_current) ShowPicture(m_current->normal);
}

void CMyButton::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled()) return;
    if (m_current) ShowPicture(m_current->pressed);
    QLabel::mousePressEvent(event);
}

void CMyButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!isEnabled()) return;
    const QPoint at = event->localPos().toPoint();
    // The corner square is tested first, so closing neither advances the state nor counts as a
    // click. On a button 100 wide it covers x from 75 and y up to 25.
    if (m_current && m_current->closeBox && at.x() >= width() - kCloseBoxSize &&
        at.y() <= kCloseBoxSize) {
        qDebug() << "CMyButton close";
        emit sgl_OnClose(this);
        return;
    }
    // Without states there is nothing to advance to; the number stays as it is.
    if (m_stateSwitch && !m_states.empty()) {
        // Wraps to the first state: with three states, 2 is followed by 0.
        m_state = (m_state + 1) % static_cast<int>(m_states.size());
    }
    m_current = GetStateInfo(m_state);
    if (m_current && !m_current->hover.isEmpty()) {
        qDebug() << "img=" << m_current->hover;
        ShowPicture(m_current->hover);
    }
    qDebug() << "CMyButton clicked";
    // Carries the state after the advance: with two states, a click in state 0 reports 1.
    emit sgl_OnClicked(this, m_state);
}

// An empty path keeps the picture already shown.
void CMyButton::ShowPicture(const QString& path) {
    if (!path.isEmpty()) setPixmap(QPixmap(path));
}
