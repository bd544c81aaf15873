// GxStatusBar: the frame's status bar with its three text panels
// (1 the mode word of a transaction, 2 "Done", 3 progress texts of long procedures).
#pragma once

#ifndef Q_MOC_RUN  // moc of Qt 6.4 cannot parse <compare>, which these pull in
#include "db/Context.h"
#endif

#include <QStatusBar>

class QLabel;

namespace tarvi::shell {

class StatusPanels : public QStatusBar, public StatusSink {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);
    // panel 1..3; other numbers are ignored.
    void setPanel(int panel, const std::string& text) override;
    QString panelText(int panel) const;
    void clearPanels();

signals:
    // Every text written and every clearing, in order: what a person could have seen, for
    // texts that last only as long as a form takes to close ("Done").
    void panelWritten(int panel, const QString& text);
    void panelsCleared();

private:
    QLabel* panels_[3] = {};
};

}  // namespace tarvi::shell
