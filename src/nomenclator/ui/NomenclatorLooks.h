// The look the two nomenclator forms share: bold captions, the heading on its grey band,
// the blue search band and the boxes' font.
#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace tarvi::nomenclator {

inline const QString kNomenclatorGreyBand = QStringLiteral("background-color: rgb(192, 192, 192);");
inline const QString kNomenclatorBlueBand = QStringLiteral("background-color: rgb(150, 180, 211);");

// "MS Sans Serif" 8.25 bold.
QLabel* NomenclatorCaption(const QString& text, QWidget* parent);
// "Tahoma" 9.75 bold, centred on the grey band ("B U S Q U E D A").
QLabel* NomenclatorHeading(const QString& text, QWidget* parent);
// "Courier New" 9.
QFont NomenclatorBoxFont();

}  // namespace tarvi::nomenclator
