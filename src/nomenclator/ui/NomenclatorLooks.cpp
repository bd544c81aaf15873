/*
 * Builds the labels and the font the nomenclator forms share. Captions and the heading both use
 * boldFont. The heading is also centred and painted on the grey band, which needs
 * autoFillBackground. Each label is created with the given parent, which owns it under Qt's parent
 * ownership.
 */
#include "nomenclator/ui/NomenclatorLooks.h"

#include <QLabel>

namespace tarvi::nomenclator {

namespace {

QFont boldFont(const QString& family, double points) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

}  // namespace

QLabel* NomenclatorCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(boldFont(QStringLiteral("MS Sans Serif"), 8.25));
    return label;
}

QLabel* NomenclatorHeading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(boldFont(QStringLiteral("Tahoma"), 9.75));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setStyleSheet(kNomenclatorGreyBand);
    return label;
}

QFont NomenclatorBoxFont() {
    return QFont(QStringLiteral("Courier New"), 9);
}

}  // namespace tarvi::nomenclator
