#include "calendar/ui/TVENAGENTE.h"

#include "calendar/ui/WGX00J0.h"
#include "shell/Boxes.h"
#include "shell/Pictures.h"
#include "shell/StdMenu.h"

#include <QEvent>
#include <QPointer>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tarvi::calendar {

namespace {
constexpr int kFieldDate = 4;
}

TVENAGENTE::TVENAGENTE()
    : TransactionForm(QString::fromLatin1(kName), QStringLiteral("VenAgente"), "VENAGENTE",
                      ModePolicy::FollowsKey) {
    setWindowTitle(QStringLiteral("Vencimiento de Presentaciones"));
    setDesignedSize(5145, 2880);

    edtGXA163_ = new shell::NumberBox(QStringLiteral("edtGXA163"), 4, 0, "###0;-##0", this);
    edtGXA164_ = new shell::NumberBox(QStringLiteral("edtGXA164"), 2, 0, "#0;-0", this);
    edtGXA166_ = new shell::NumberBox(QStringLiteral("edtGXA166"), 2, 0, "#0;-0", this);
    edtGXA165_ = new shell::DateBox(QStringLiteral("edtGXA165"), this);
    edtGXA167_ = new shell::TextBox(QStringLiteral("edtGXA167"), this);
    edtGXA167_->setReadOnly(true);
    edtGXA167_->setFocusPolicy(Qt::NoFocus);
    edtGXA167_->setMaxLength(20);
    for (auto* box : {edtGXA163_, edtGXA164_, edtGXA166_})
        box->setAlignment(Qt::AlignRight);
    grabo_ = new QPushButton(QStringLiteral("Grabar"), this);
    grabo_->setObjectName(QStringLiteral("Grabo"));
    cancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel_->setObjectName(QStringLiteral("Cancelar"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Periodo"), this), 0, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(edtGXA164_);
    period->addWidget(new QLabel(QStringLiteral("/"), this));
    period->addWidget(edtGXA163_);
    period->addStretch();
    layout->addLayout(period, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Descripción"), this), 1, 0);
    layout->addWidget(edtGXA167_, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Dia Present."), this), 2, 0);
    layout->addWidget(edtGXA166_, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Fecha Venc."), this), 3, 0);
    layout->addWidget(edtGXA165_, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(grabo_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 2, 4, 1);

    addField("VenAno", edtGXA163_, true);
    addField("VenMes", edtGXA164_, true);
    addField("VenDia", edtGXA166_, true);
    addField("VenFecha", edtGXA165_);
    // The description is shown and written back as stored; it takes no focus and has no check.
    addField("VenDesc", edtGXA167_);
    setButtons(grabo_, cancel_);
    // Pressing the confirm button (also by Enter or a click()) reads the date before the checks.
    connect(grabo_, &QPushButton::pressed, this, [this] { noteDateText(); });
}

void TVENAGENTE::GXObjDsp(int& year, int& month, int& dayGroup) {
    shell::WaitingEntry<TVENAGENTE> f;
    if (!f)
        return;
    f->year_ = year;
    f->month_ = month;
    f->dayGroup_ = dayGroup;
    f.run();
    // The key goes back as it came: the form edits one row and moves only on its own.
}

void TVENAGENTE::gx_Init_all() {
    year_ = month_ = dayGroup_ = 0;
    dateError_ = false;
    reportedDate_.reset();
}

void TVENAGENTE::loadPictures() {
    shell::SetButtonPicture(grabo_, QStringLiteral(".\\Grabar.jpg"));
    shell::SetButtonPicture(cancel_, QStringLiteral(".\\Cancelar2.jpg"));
}

void TVENAGENTE::transactionStart() {
    // The first row of the table stays on screen until the date box takes the focus and the
    // key check loads the row of the caller's key; an empty table starts out inserting.
    db::Recordset* rs = table();
    if (rs && rs->isOpen() && !rs->eof()) {
        setFieldValue(kFieldDate, rs->value("VenFecha"));
        setFieldValue(5, rs->value("VenDesc"));
    } else {
        setEntryMode("INS");
        ctx().status.setPanel(1, ModeWord("INS"));
    }
    setKey({db::Value{std::int64_t{year_}}, db::Value{std::int64_t{month_}}, db::Value{std::int64_t{dayGroup_}}});
}

void TVENAGENTE::noteDateText() { dateError_ = !edtGXA165_->isValidText(); }

bool TVENAGENTE::checkRule(int field) {
    if (field != kFieldDate || !dateError_)
        return true;
    // The box complains itself when the focus leaves it; a confirm from the menu while the
    // focus stays in it is reported here.
    if (reportedDate_ != edtGXA165_->text())
        dialogs().message("Fecha inválida", BoxIcon::None, shortName().toStdString());
    return false;
}

bool TVENAGENTE::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtGXA165_) {
        if (event->type() == QEvent::FocusOut) {
            noteDateText();
            if (dateError_ && edtGXA165_->isEnabled() && !edtGXA165_->calendar())
                reportedDate_ = edtGXA165_->text();
        } else if (event->type() == QEvent::FocusIn) {
            reportedDate_.reset();
        }
    }
    return TransactionForm::eventFilter(watched, event);
}

void TVENAGENTE::GXMoveMnu(int code) {
    if (code == shell::kMoveSelect) {
        runEvent([this] { selectThroughPrompt(); });
        return;
    }
    if (code == shell::kMoveConfirm || code == shell::kMoveDelete)
        noteDateText();
    QPointer<TVENAGENTE> self(this);
    TransactionForm::GXMoveMnu(code);
    // A delete answered No goes back to updating the row: say so at once.
    if (self && !isUnloaded() && code == shell::kMoveDelete)
        ctx().status.setPanel(1, ModeWord(mode()));
}

void TVENAGENTE::selectThroughPrompt() {
    int year = 0;
    int month = 0;
    int group = 0;
    callForm([&] { WGX00J0::GXObjDsp(year, month, group); });
    if (isUnloaded())
        return;
    setKey({db::Value{std::int64_t{year}}, db::Value{std::int64_t{month}}, db::Value{std::int64_t{group}}});
    move(shell::kMoveSelect);
}

}  // namespace tarvi::calendar
