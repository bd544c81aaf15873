/*
 * Builds the frame's status bar of three sunken label panels, numbered 1 to 3 for callers. Every
 * write and every clearing is also emitted as a signal, in order.
 */
#include "shell/StatusPanels.h"

#include <QLabel>

namespace tarvi::shell {

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("GxStatusBar"));
    setSizeGripEnabled(true);
    // Panel 3 gets three times the spare width given to panels 1 and 2; each panel is at least 120
    // pixels wide.
    const int stretch[3] = {1, 1, 3};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("GxStatusPanel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        panels_[i]->setMinimumWidth(120);
        addPermanentWidget(panels_[i], stretch[i]);
    }
}

void StatusPanels::setPanel(int panel, const std::string& text) {
    // Numbers outside 1..3 are dropped, so the index panel - 1 stays within 0..2.
    if (panel < 1 || panel > 3)
        return;
    const QString shown = QString::fromStdString(text);
    panels_[panel - 1]->setText(shown);
    // Drawn at once: the text may be cleared again before the event loop next paints.
    panels_[panel - 1]->repaint();
    emit panelWritten(panel, shown);
}

QString StatusPanels::panelText(int panel) const {
    if (panel < 1 || panel > 3)
        return {};
    return panels_[panel - 1]->text();
}

void StatusPanels::clearPanels() {
    for (auto* p : panels_)
        p->clear();
    emit panelsCleared();
}

}  // namespace tarvi::shell
