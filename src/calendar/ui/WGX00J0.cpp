/*
 * Lists the VENAGENTE rows under five filter boxes and hands back the key of the chosen row.
 * reloadGrids seeks the recordset to the key built from the year, month and group filters, then
 * walks on to the end in IVENAGENTE order. It drops rows below the month, group or date bounds and
 * rows whose description does not match the pattern. Both confirm paths end in chooseFocusedRow,
 * which stores the key in year_, month_ and dayGroup_ and closes the form. confirmChoice refreshes
 * first and uses loads_ to tell whether the list was rebuilt. GXObjDsp copies the stored key out
 * only when run succeeds.
 */
#include "calendar/ui/WGX00J0.h"

#include "calendar/ui/Columns.h"
#include "calendar/ui/FilterValues.h"
#include "shell/FormParts.h"
#include "common/Format.h"
#include "common/LikePattern.h"
#include "db/Recordset.h"
#include "shell/Boxes.h"
#include "shell/Grid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tarvi::calendar {

using shell::BoxFont;
using shell::MakeButton;
using shell::MakeLabel;

using shell::GridColumn;

WGX00J0::WGX00J0() : FormBase(QString::fromLatin1(kName), QStringLiteral("Gx00J0")) {
    setWindowTitle(QStringLiteral("Lista de Selección VENAGENTE"));
    setDesignedSize(7905, 5310);

    edtGXVC163_ = new shell::NumberBox(QStringLiteral("edtGXVC163"), 4, 0, "###0;-##0", this);
    edtGXVC164_ = new shell::NumberBox(QStringLiteral("edtGXVC164"), 2, 0, "#0;-0", this);
    edtGXVC166_ = new shell::NumberBox(QStringLiteral("edtGXVC166"), 2, 0, "#0;-0", this);
    edtGXVC165_ = new shell::DateBox(QStringLiteral("edtGXVC165"), this);
    edtGXVC167_ = new shell::TextBox(QStringLiteral("edtGXVC167"), this);
    // The description filter takes up to 20 characters, the same length as the description box of
    // TVENAGENTE.
    edtGXVC167_->setMaxLength(20);
    for (auto* box : {edtGXVC163_, edtGXVC164_, edtGXVC166_})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* box : std::initializer_list<QWidget*>{edtGXVC163_, edtGXVC164_, edtGXVC166_, edtGXVC165_, edtGXVC167_})
        box->setFont(BoxFont());

    ctrS16gs_ = new shell::Grid(QStringLiteral("ctrS16gs"), this);
    ctrS16gs_->setColumns({Column("VenAno", QStringLiteral("Año"), GridColumn::Kind::Integer, "###0;-##0", 36),
                           Column("VenMes", QStringLiteral("Mes"), GridColumn::Kind::Integer, "#0;-0", 33),
                           Column("VenDia", QStringLiteral("Dia"), GridColumn::Kind::Integer, "#0;-0", 29),
                           Column("VenFecha", QStringLiteral("Fecha"), GridColumn::Kind::Date, "", 78),
                           Column("VenDesc", QStringLiteral("Descripción"), GridColumn::Kind::Text, "", 148)});

    btnConfirmar_ = MakeButton(this, "BtnConfirmar", QStringLiteral("Confirmar"));
    btnCerrar_ = MakeButton(this, "BtnCerrar", QStringLiteral("Cerrar"));
    btnRenovar_ = MakeButton(this, "BtnRenovar", QStringLiteral("Renovar"));
    btnAyuda_ = MakeButton(this, "BtnAyuda", QStringLiteral("Ayuda"));

    auto* layout = new QGridLayout(this);
    auto* filters = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {{"Año", edtGXVC163_},
                                                     {"Mes", edtGXVC164_},
                                                     {"Dia", edtGXVC166_},
                                                     {"Fecha", edtGXVC165_},
                                                     {"Descripción", edtGXVC167_}};
    int r = 0;
    for (const auto& [label, box] : rows) {
        filters->addWidget(MakeLabel(QString::fromUtf8(label), this), r, 0);
        filters->addWidget(box, r++, 1);
    }
    layout->addLayout(filters, 0, 0);
    auto* buttons = new QVBoxLayout;
    for (auto* b : {btnConfirmar_, btnCerrar_, btnRenovar_, btnAyuda_})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1, 2, 1);
    layout->addWidget(ctrS16gs_, 1, 0);

    addGrid(ctrS16gs_);
    // Each box is bound to its filter text. reloadGrids parses all five texts again on every
    // reload.
    addFilterBox(edtGXVC163_, &yearFilter_);
    addFilterBox(edtGXVC164_, &monthFilter_);
    addFilterBox(edtGXVC166_, &groupFilter_);
    addFilterBox(edtGXVC165_, &dateFilter_);
    addFilterBox(edtGXVC167_, &descFilter_);
    // The grid's key and focus events pass through eventFilter, which handles Enter and applies
    // filters that changed while the grid was unfocused.
    ctrS16gs_->installEventFilter(this);
    setEscapeButton(btnCerrar_);

    onClick(btnConfirmar_, [this] { confirmChoice(); });
    onClick(btnCerrar_, [this] { askClose(); });
    onClick(btnRenovar_, [this] {
        askRefresh(true);
        refresh();
    });
    onClick(btnAyuda_, [this] {
        // Help is reached by posting an F1 key press to the form itself. The posted event is
        // handled only after the click handler returns.
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    });
}

void WGX00J0::GXObjDsp(int& year, int& month, int& dayGroup) {
    shell::WaitingEntry<WGX00J0> f;
    if (!f)
        return;
    // When run fails, the caller's variables keep whatever they held before the call.
    if (!f.run())
        return;
    year = f->year_;
    month = f->month_;
    dayGroup = f->dayGroup_;
}

void WGX00J0::gx_Init_all() {
    yearFilter_.clear();
    monthFilter_.clear();
    groupFilter_.clear();
    dateFilter_.clear();
    descFilter_.clear();
    // The chosen key starts at 0, 0, 0, so closing without a choice hands that key back.
    year_ = month_ = dayGroup_ = 0;
}

// resetRowVariables clears only the chosen key. The filter texts stay as typed.
void WGX00J0::resetRowVariables() { year_ = month_ = dayGroup_ = 0; }

void WGX00J0::reloadGrids() {
    // loads_ goes up on every reload, before any filter is read. confirmChoice compares it with
    // the value it saved to learn whether a reload took place.
    ++loads_;
    const int year = FilterNumber(yearFilter_, 4);
    const int month = FilterNumber(monthFilter_, 2);
    const int group = FilterNumber(groupFilter_, 2);
    // An unreadable date counts as no date filter until a readable one is typed.
    const Date fromDate = ParseDateText(dateFilter_, "dd/mm/yyyy").date;
    const LikeContainsPattern desc(descFilter_);

    auto& model = ctrS16gs_->model();
    model.beginReload();
    db::Recordset dues(db(), "VENAGENTE", "IVENAGENTE", db::Recordset::Mode::ReadOnly);
    // The walk starts at the first key at or above (year, month, group). For example, with filters
    // Y, 6 and 10, a later row (Y+1, 3, 12) is reached but dropped because 3 < 6, while (Y+1, 7,
    // 10) is kept.
    const std::vector<db::Value> start{db::Value{std::int64_t{year}}, db::Value{std::int64_t{month}},
                                       db::Value{std::int64_t{group}}};
    for (bool more = dues.isOpen() && dues.seek(">=", start); more; more = dues.moveNext()) {
        const std::int64_t venMes = dues.integer("VenMes");
        const std::int64_t venDia = dues.integer("VenDia");
        const Date venFecha = dues.date("VenFecha");
        const std::string venDesc = TrimRight(dues.text("VenDesc"));
        // The year takes no part in this test. It only set where the seek started.
        if (venMes < month || venDia < group || venFecha < fromDate || !desc.matches(venDesc))
            continue;
        model.appendRow({dues.integer("VenAno"), venMes, venDia, venFecha, venDesc});
    }
    model.endReload();
}

void WGX00J0::chooseFocusedRow() {
    // An empty list has no active row, so the key handed back is 0, 0, 0.
    if (ctrS16gs_->activeRow() >= 0) {
        year_ = static_cast<int>(ctrS16gs_->activeInteger("VenAno"));
        month_ = static_cast<int>(ctrS16gs_->activeInteger("VenMes"));
        dayGroup_ = static_cast<int>(ctrS16gs_->activeInteger("VenDia"));
    } else {
        year_ = month_ = dayGroup_ = 0;
    }
    askClose();
}

void WGX00J0::confirmChoice() {
    const int before = loads_;
    refresh();  // takes over the focused filter box; reloads when a filter changed
    // A reload can leave the focused row pointing at a different entry, so the first row is taken
    // instead. When nothing reloaded, the row the user focused stands.
    if (loads_ != before)
        ctrS16gs_->setActiveRow(0);
    chooseFocusedRow();
}

void WGX00J0::Gx_Enter_exec() { chooseFocusedRow(); }

bool WGX00J0::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the grid moves on to the next control (the confirm button), as in the filters.
    if (watched == ctrS16gs_ && event->type() == QEvent::KeyPress && !isUnloaded()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Return or Enter is taken. With Shift, Ctrl or Alt held, the key goes on to
        // FormBase unchanged.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            focusNextChild();
            // Returning true consumes the key, so the grid never acts on it and the form does not
            // confirm (enterConfirms is false).
            return true;
        }
    }
    // The grid taking the focus applies a filter that was changed meanwhile.
    if (watched == ctrS16gs_ && event->type() == QEvent::FocusIn && !isLoading() && !isUnloaded())
        refresh();
    // Every event not consumed above, including a focus-in that triggered a refresh, still reaches
    // FormBase.
    return FormBase::eventFilter(watched, event);
}

}  // namespace tarvi::calendar
