// The destination question of every report: captioned with the report's title, one list
// "Seleccione destino" offering "Pantalla", "Impresora" and "Archivo", starting on "Pantalla",
// with the focus on "Aceptar".
#pragma once

#include <QDialog>

class QComboBox;

namespace tarvi {

// Declared here without its header: moc cannot read the standard headers ReportTypes.h needs.
enum class ReportDestination;

class ReportDestinationDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportDestinationDialog(const QString& caption, QWidget* parent = nullptr);

    ReportDestination destination() const;
    void setDestination(ReportDestination destination);

private:
    QComboBox* list_;
};

}  // namespace tarvi
