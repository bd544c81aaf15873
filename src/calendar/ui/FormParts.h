// Pieces the calendar forms share: the background picture, the framed panels the fields stand
// on, the label and box fonts, and named command buttons.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class QFrame;
class QPushButton;

namespace tarvi::calendar {

// A picture stretched under every control of the form and kept at the form's size; a missing
// file leaves the background empty.
class BackgroundPicture : public QLabel {
public:
    BackgroundPicture(QWidget* form, QString picture);
    void load();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString picture_;
};

// A panel filled with `fill` inside a one-pixel `border`.
QFrame* MakePanel(QWidget* parent, QColor fill, QColor border);
// A label in the forms' bold label font.
QLabel* MakeLabel(const QString& text, QWidget* parent);
// The fixed-pitch font of the entry boxes.
QFont BoxFont();
// A command button named as the form's control (tests find it by that name).
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text);

}  // namespace tarvi::calendar
