/*
 * Edits one VENAGENTE row, keyed by year, month and day group. The constructor lays out the
 * period, description, presentation day and due-date boxes on a coloured panel, puts Grabar and
 * Cancelar on a side panel, and binds each box to its column through addField. GXObjDsp opens a
 * waiting instance already set to a given key. The select command of the move menu instead asks
 * WGX00J0 for a key and moves to it.
 */
#include "calendar/ui/TVENAGENTE.h"

#include "shell/FormParts.h"
#include "calendar/ui/WGX00J0.h"
#include "shell/Boxes.h"
#include "shell/Pictures.h"
#include "shell/StdMenu.h"

#include <QEvent>
#include <QPointer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvi::calendar {

using shell::BackgroundPicture;
using shell::BoxFont;
using shell::MakeButton;
using shell::MakeLabel;
using shell::MakePanel;

TVENAGENTE::TVENAGENTE()
    : TransactionForm(QString::fromLatin1(kName), QStringLiteral("VenAgente"), "VENAGENTE",
                      ModePolicy::FollowsKey) {
    setWindowTitle(QStringLiteral("Vencimiento de Presentaciones"));
    setDesignedSize(5145, 2880);

    background_ = new BackgroundPicture(this, QStringLiteral(".\\Tarvi3.jpg"));
    auto* fields = MakePanel(this, QColor(150, 180, 211), Qt::black);
    auto* side = MakePanel(this, QColor(195, 195, 195), QColor(64, 64, 64));

    edtGXA163_ = new shell::NumberBox(QStringLiteral("edtGXA163"), 4, 0, "###0;-##0", fields);
    edtGXA164_ = new shell::NumberBox(QStringLiteral("edtGXA164"), 2, 0, "#0;-0", fields);
    edtGXA166_ = new shell::NumberBox(QStringLiteral("edtGXA166"), 2, 0, "#0;-0", fields);
    edtGXA165_ = new shell::DateBox(QStringLiteral("edtGXA165"), fields);
    edtGXA167_ = new shell::TextBox(QStringLiteral("edtGXA167"), fields);
    // The description box is show-only and capped at 20 characters, the same length as the
    // description filter of WGX00J0.
    shell::ShowOnly(edtGXA167_);
    edtGXA167_->setMaxLength(20);
    for (auto* box : {edtGXA163_, edtGXA164_, edtGXA166_})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // All five boxes take the fixed-pitch entry font, whether they hold numbers, a date or text.
    for (QWidget* box : std::initializer_list<QWidget*>{edtGXA163_, edtGXA164_, edtGXA166_, edtGXA165_, edtGXA167_})
        box->setFont(BoxFont());
    grabo_ = MakeButton(side, "Grabo", QStringLiteral("Grabar"));
    cancel_ = MakeButton(side, "Cancelar", QStringLiteral("Cancelar"));

    auto* grid = new QGridLayout(fields);
    grid->addWidget(MakeLabel(QStringLiteral("Periodo"), fields), 0, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(edtGXA164_);
    period->addWidget(MakeLabel(QStringLiteral("/"), fields));
    period->addWidget(edtGXA163_);
    period->addStretch();
    grid->addLayout(period, 0, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Descripción"), fields), 1, 0);
    grid->addWidget(edtGXA167_, 1, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Dia Present."), fields), 2, 0);
    grid->addWidget(edtGXA166_, 2, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Fecha Venc."), fields), 3, 0);
    grid->addWidget(edtGXA165_, 3, 1);
    auto* buttons = new QVBoxLayout(side);
    buttons->addWidget(grabo_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(fields, 1);
    layout->addWidget(side);

    // VenAno, VenMes and VenDia form the key that setKey positions the form on. They are added
    // with true, while VenFecha and VenDesc are added without it.
    addField("VenAno", edtGXA163_, true);
    addField("VenMes", edtGXA164_, true);
    addField("VenDia", edtGXA166_, true);
    addField("VenFecha", edtGXA165_);
    // The description is shown and written back as stored; it takes no focus and has no check.
    addField("VenDesc", edtGXA167_);
    // Grabo and Cancelar are handed to the transaction form as its save and cancel buttons.
    setButtons(grabo_, cancel_);
}

void TVENAGENTE::GXObjDsp(int& year, int& month, int& dayGroup) {
    // When the waiting form cannot be created, the method returns at once and the caller's keys
    // stay as they came in.
    shell::WaitingEntry<TVENAGENTE> f;
    if (!f)
        return;
    // The key is set before run, so the form opens on that row. Each int is widened to a 64-bit
    // db::Value.
    f->setKey({db::Value{std::int64_t{year}}, db::Value{std::int64_t{month}}, db::Value{std::int64_t{dayGroup}}});
    f.run();
    // The key goes back as it came: the form edits one row and moves only on its own.
}

void TVENAGENTE::loadPictures() {
    background_->load();
    shell::SetButtonPicture(grabo_, QStringLiteral(".\\Grabar.jpg"));
    shell::SetButtonPicture(cancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

// Only the select code is handled here. Every other move code goes unchanged to TransactionForm.
void TVENAGENTE::GXMoveMnu(int code) {
    if (code == shell::kMoveSelect) {
        // The menu runs its commands as events already; a second event would be refused.
        if (eventRunning())
            selectThroughPrompt();
        else
            runEvent([this] { selectThroughPrompt(); });
        return;
    }
    TransactionForm::GXMoveMnu(code);
}

void TVENAGENTE::selectThroughPrompt() {
    // The key starts at 0, 0, 0 because WGX00J0::GXObjDsp writes nothing back when the prompt
    // cannot open or run. In that case the form is keyed on 0, 0, 0.
    int year = 0;
    int month = 0;
    int group = 0;
    callForm([&] { WGX00J0::GXObjDsp(year, month, group); });
    // The form may be closed while the prompt is open. Nothing touches it after that.
    if (isUnloaded())
        return;
    // The chosen key is set first, then move(kMoveSelect) positions the form on it. Since the mode
    // follows the key, a key with no row puts the form in insert mode.
    setKey({db::Value{std::int64_t{year}}, db::Value{std::int64_t{month}}, db::Value{std::int64_t{group}}});
    move(shell::kMoveSelect);
}

}  // namespace tarvi::calendar
