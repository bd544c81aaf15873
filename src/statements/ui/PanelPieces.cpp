/*
 * Builds small, stateless pieces for the statement and deed panels out of the Qt widgets they are
 * given or create. Each function stands alone and may be called in any order.
 */
#include "statements/ui/PanelPieces.h"

#include "shell/Grid.h"
#include "shell/Pictures.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHeaderView>

#include <algorithm>

namespace tarvi::statements {

QFrame* FramedBand(QWidget* parent) {
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("band"));
    band->setStyleSheet(QStringLiteral("QFrame#band { background: transparent; border: 1px solid black; }"));
    return band;
}

void SetPictureOrCaption(QAbstractButton* button, const QString& picture, const QString& caption) {
    shell::SetButtonPicture(button, picture);
    // A null icon after SetButtonPicture is taken to mean no picture was set, so the caption is
    // shown instead. The width is the caption's text advance plus 20 pixels, so an 80-pixel
    // caption makes the button at least 100 wide.
    const bool captioned = button->icon().isNull();
    button->setText(captioned ? caption : QString());
    if (captioned)
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 20);
}

void FitHeadings(shell::Grid* grid) {
    const QFontMetrics metrics(grid->horizontalHeader()->font());
    const auto& columns = grid->model().columns();
    // Columns only ever widen: max keeps a column that is already wider than its heading. The 16
    // pixels leave room beside the text, so a heading 90 pixels wide gets a column of at least
    // 106.
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        grid->setColumnWidth(c, std::max(grid->columnWidth(c), metrics.horizontalAdvance(columns[c].heading) + 16));
}

}  // namespace tarvi::statements
