// The eleven line types of the submission file that an agent hands to the revenue office.
// Each builder gives the text that follows "type|" on its line, from one typed row: fields
// joined by "|", nothing quoted or escaped, numbers right-aligned in their widths.
//
// A field that cannot be written as the office reads it is refused instead of cut or mangled:
// a number (an amount included) wider than its field, or a text holding "|", a line end,
// another control character or a character outside windows-1252 (common/FileText.h). The line
// then names every such field. The one number cut instead is the unit of a horizontal property:
// its box takes four digits, its field holds three, and the fixed-width rule says which.
#pragma once

#include "common/Date.h"
#include "common/Keys.h"
#include "common/Money.h"
#include "db/DeedRecords.h"
#include "db/ParcelRecords.h"
#include "db/StatementRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvi::presentation {

// The MAESTRO fields the file carries (lines 2 to 4). A default row is the agent without a
// MAESTRO row: empty texts and dates, zero numbers.
struct AgentRow {
    std::string maeNombre;
    Money maeCuit;
    std::string maeTitAds;
    int maeNroReg = 0;
    int maeDia = 0;
    Date maeFecIni;
    std::string maeLet;
    int maeRec = 0;
    int maeReg = 0;
    int locCod = 0;
    std::string maeCalle;
    int maePuerta = 0;
    std::string maeDpto;
    std::string maeOfic;
    std::string maePiso;
    std::string maeTipo;
    std::string maeTAgente;
    Money maeTCuit;
    std::string maeTNom;
    std::string maeTel;
    std::string maeMail;
};

// The PADRON fields of line 7.
struct TaxpayerRow {
    int padronNro = 0;
    std::string padronNomCont;
    int padronTipo = 0;
    Money padronCuitCont;
    std::string padronCalleCont;
    int padronPuertaCont = 0;
    std::string padronPisoCont;
    std::string padronDptoCont;
    std::string padronOficCont;
    int padronLocCod = 0;
};

// The LOCALIDAD fields of line 7.
struct LocalityRow {
    std::string locPos;
    std::string locDes;
};

enum class FieldFault {
    None,
    TooWide,       // a number wider than its field, sign included
    BadCharacter,  // "|", CR, LF, another control character, or none of windows-1252
};

struct FieldRefusal {
    std::string field;       // the field's name in its row (PadronNomCont, "Importe a depositar")
    FieldFault fault = FieldFault::None;
    char32_t character = 0;  // BadCharacter: the first character the file cannot carry
    int width = 0;           // TooWide: the field's width in characters
};

struct LineText {
    std::string text;                   // the line after "type|"; meaningless when a field was refused
    std::vector<FieldRefusal> refused;  // every field that cannot be written, in the line's order
    bool ok() const { return refused.empty(); }
};

// How a person is told of a field of the file ("el nombre", "la base imponible"), for the
// refusals; the field's own name when it has no words here.
std::string FieldInWords(std::string_view field);

LineText HeaderLine(const StatementKey& key, Money amountToDeposit, Money version);  // 1
LineText AgentLine(const AgentRow& agent);                                           // 2
LineText AgentAddressLine(const AgentRow& agent);                                    // 3
LineText AgentContactLine(const AgentRow& agent);                                    // 4
// 5; `statement` nullptr when there is no DECLARA row for the key.
LineText StatementLine(const db::DeclaraRecord* statement, Money amountToDeposit);
LineText DeedLine(const db::PercabeRecord& deed);                                    // 6
// 7; `locality` nullptr when the taxpayer's locality is not stored.
LineText TaxpayerLine(const TaxpayerRow& taxpayer, const LocalityRow* locality);
LineText OperationLine(const db::PerdetaRecord& line);                               // 8
LineText OperationDescriptionLine(const db::PerdetaRecord& line);                    // 9
LineText ParcelGroupLine(const db::PerpadronRecord& group);                          // 10
LineText ParcelLine(const db::Perpadron1Record& parcel);                             // 11

}  // namespace tarvi::presentation
