// The read-only list of one deed's operation lines shared by the three deed editors: every
// line of the deed (annulled ones and every PDetNro included) by rising PDetNro, with the
// deed's line count, perceived total and whether the taxpayer is required. Lines that do not
// perceive ("N") are drawn white on dark blue.
#pragma once

#include "shell/Grid.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "db/Database.h"
#include "db/DeedRecords.h"

#include <QPointer>

#include <vector>

namespace tarvi::shell {
class NumberBox;
}

namespace tarvi::deed_entry {

// The deed's lines through its line index, by PDetNro (the lines of other sequences left out);
// false, and no line, when they could not be read.
bool ReadDeedLines(db::Database& db, const DeedKey& deed, std::vector<db::PerdetaRecord>& lines);

// One line of the list: the stored line and its statement, from the deed's header.
struct OperationLine {
    db::PerdetaRecord detail;
    int decAno = 0;
    int decMes = 0;
    int decSec = 0;
};

class OperationsGrid : public shell::Grid {
    Q_OBJECT
public:
    enum Column { kAgente, kDecAno, kDecMes, kDecSec, kEsAno, kEsBis, kEsNro, kEsPro, kNro, kOperaNro,
                  kOperaDesc, kImpSel, kFecInst, kBImp, kAlic, kImpCalc, kFecRes, kFecVen, kCantAno, kLiqAno,
                  kLiqNro, kMasDe, kNoPerc, kObs, kPercibe, kPerDes, kAnula, kImpDeu, kPerHas, kPlanAno,
                  kPlanNro, kPorExe, kProvin, kResNro, kResAno, kValFis, kSujeto, kTipExe, kTipo, kColumns };

    explicit OperationsGrid(const QString& objectName, QWidget* parent = nullptr);

    // The editor's boxes for the line count and the perceived total, and its warning label
    // `Titu1`, shown exactly while the taxpayer is required. Any may be null.
    void showTotalsIn(shell::NumberBox* xcant, shell::NumberBox* xtotal, QWidget* titu1);

    // Rebuilds the list and the totals from the data file; the line values are cleared. false
    // when the deed's header or lines could not be read: the list is then empty and shows no
    // totals (a count of 0 would pass for a deed without lines), until a load reads them (and
    // meanwhile as it loads).
    bool load(db::Database& db, const DeedKey& deed);
    bool unread() const { return unread_; }

    int Xcant() const { return xcant_; }
    Money Xtotal() const { return xtotal_; }
    int SujetoRequired() const { return sujetoRequired_; }

    // The selected line into the line values; false (values kept) with an empty list or none.
    bool readSelectedLine();
    const OperationLine& line() const { return line_; }
    // The line values written back into the selected line, coloured again.
    void rewriteSelectedLine();

private:
    void showTotals();
    void colourRow(int row);

    bool loaded_ = false;  // a load has run
    bool unread_ = false;
    int xcant_ = 0;
    Money xtotal_;
    int sujetoRequired_ = 0;
    OperationLine line_;
    QPointer<shell::NumberBox> xcantBox_;
    QPointer<shell::NumberBox> xtotalBox_;
    QPointer<QWidget> titu1_;
};

}  // namespace tarvi::deed_entry
