#include "common/ui/ReportDestinationDialog.h"

#include "common/ReportTypes.h"
#include "common/ui/CaptionWidth.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvi {

ReportDestinationDialog::ReportDestinationDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReportDestinationDialog"));
    setWindowTitle(caption);
    auto* group = new QGroupBox(QStringLiteral("Seleccione destino"), this);
    list_ = new QComboBox(group);
    list_->setObjectName(QStringLiteral("cmbDestino"));
    // Item order is the order of ReportDestination.
    list_->addItem(QStringLiteral("Pantalla"));
    list_->addItem(QStringLiteral("Impresora"));
    list_->addItem(QStringLiteral("Archivo"));
    list_->setCurrentIndex(0);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* accept = buttons->button(QDialogButtonBox::Ok);
    accept->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // The question opens on "Aceptar", Enter answering "Pantalla": a list the person never chose
    // to be in takes no turn of a wheel the pointer rests on. A click or Tab puts them there.
    accept->setDefault(true);
    accept->setFocus(Qt::OtherFocusReason);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // Sized for its list and buttons only, it cut a report's title ("Presentación DDJJ"). Of one
    // size: a window that can be resized gets the window manager's resize handle drawn under
    // its buttons, which looked like a cut-off widget.
    const QSize fits = sizeHint();
    setFixedSize(std::max(fits.width(), CaptionWidth(*this)), fits.height());
}

ReportDestination ReportDestinationDialog::destination() const {
    switch (list_->currentIndex()) {
    case 1:
        return ReportDestination::Printer;
    case 2:
        return ReportDestination::File;
    default:
        return ReportDestination::Screen;
    }
}

void ReportDestinationDialog::setDestination(ReportDestination destination) {
    list_->setCurrentIndex(destination == ReportDestination::Printer ? 1
                           : destination == ReportDestination::File  ? 2
                                                                     : 0);
}

}  // namespace tarvi
