#include "operations/ui/ParcelFormParts.h"

#include "operations/ui/OperationLooks.h"

#include "shell/Boxes.h"
#include "shell/FormParts.h"

#include <QComboBox>

namespace tarvi::operations {

shell::NumberBox* MakeNumber(QWidget* parent, const char* name, int digits, int decimals,
                             const std::string& picture, int left, int top, int width, bool locked) {
    auto* box = new shell::NumberBox(QString::fromLatin1(name), digits, decimals, picture, parent);
    box->setFont(shell::BoxFont());
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaxLength(digits + (decimals > 0 ? 1 : 0));  // the point takes a place
    box->setReadOnly(locked);
    if (locked)
        box->setFocusPolicy(Qt::NoFocus);
    PlaceTwips(box, left, top, width, 315);
    return box;
}

QComboBox* MakeList(QWidget* parent, const char* name, int left, int top, int width) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->setFont(shell::BoxFont());
    PlaceTwips(list, left, top, width, 315);
    return list;
}

int ErrorNumberOf(db::RecordOutcome outcome) {
    switch (outcome) {
    case db::RecordOutcome::Done: return 0;
    case db::RecordOutcome::NotFound: return db::kErrNoCurrentRecord;
    case db::RecordOutcome::Duplicate: return db::kErrDuplicateKey;
    case db::RecordOutcome::Locked: return db::kErrLocked;
    case db::RecordOutcome::Failed:
    case db::RecordOutcome::NoAction: return db::kErrFailed;
    }
    return db::kErrFailed;
}

}  // namespace tarvi::operations
