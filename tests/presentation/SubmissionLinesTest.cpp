// The line layouts of the submission file, byte for byte, from small typed rows.
#include "presentation/SubmissionLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tarvi::presentation {
namespace {

// M takes raw ten-thousandths, so M(15000) is 1.5 and M(11200) is 1.12; Pesos takes whole units.
Money M(std::int64_t raw) { return Money::fromRaw(raw); }  // ten-thousandths
Money Pesos(std::int64_t units) { return Money::fromUnits(units); }

// One expected line: a label for failure messages, a builder Check runs, and the exact text the
// line must have.
struct Golden {
    const char* what;
    std::function<LineText()> build;
    const char* expected;
};

// Checks every row even after a failure; a refused line names its first refused field, and its
// text is still compared.
void Check(const std::vector<Golden>& table) {
    for (const auto& g : table) {
        const LineText line = g.build();
        // line.ok() is tested again inside the message so refused.front() is read only when
        // something was refused.
        EXPECT_TRUE(line.ok()) << g.what << ": refused " << (line.ok() ? "" : line.refused.front().field);
        EXPECT_EQ(line.text, g.expected) << g.what;
    }
}

// A fully filled agent row; the name keeps two trailing blanks, and the CUIT is a Money of whole
// units.
AgentRow Agent() {
    AgentRow a;
    a.maeNombre = "PEREZ JUAN  ";
    a.maeCuit = Pesos(20123456789);
    a.maeTitAds = "T";
    a.maeNroReg = 12;
    a.maeDia = 5;
    a.maeFecIni = Date(2000, 1, 1);
    a.maeLet = "A";
    a.maeRec = 1;
    a.maeReg = 123456;
    a.locCod = 12;
    a.maeCalle = "SAN MARTIN";
    a.maePuerta = 1234;
    a.maeDpto = "B";
    a.maePiso = "3";
    a.maeTipo = "A";
    a.maeTAgente = "S-0999";
    a.maeTel = "4555-1234";
    return a;
}

// An operation of deed A 123/2024 with rate 1.5 %, base and fiscal value 1 000.00 and tax 15.00;
// observation and description carry outer blanks, and pDetOperaCalc is a single blank.
db::PerdetaRecord Operation() {
    db::PerdetaRecord d;
    d.pDetNro = 1;
    d.pCabEsPro = "A";
    d.pCabEsNro = 123;
    d.pCabEsAno = 2024;
    d.pCabEsBis = 1;
    d.pDetOperaNro = 101;
    d.pDetTipo = 1;
    d.pDetAlic = M(15000);  // 1.5 %
    d.pDetSujeto = 2;
    d.pDetProvin = "S";
    d.pDetFecInst = Date(2024, 3, 1);
    d.pDetValFis = Pesos(1000);
    d.pDetBImp = Pesos(1000);
    d.pDetImpCalc = Pesos(15);
    d.pDetImpSel = Pesos(15);
    d.pDetPercibe = "S";
    d.pDetObs = "  JUAN  PEREZ  ";
    d.pDetExCuil = 20304050607;
    d.pDetOperaDesc = "  COMPRAVENTA  ";
    d.pDetOperaCalc = " ";
    return d;
}

// A parcel with price and amount of 50 000.00 and a share of 100.00; pPadFecReg stays unset, which
// writes an empty date.
db::Perpadron1Record Parcel() {
    db::Perpadron1Record p;
    p.pPadLin = 1;
    p.pPadCert = 12345678;
    p.pPadPadLet = "A";
    p.pPadPadReg = 1;
    p.pPadPadPad = 123456;
    p.pPadPadPH = 123;
    p.pPadTInmue = "U";
    p.pPadPrecCon = Pesos(50000);
    p.pPadParteInd = Pesos(100);
    p.pPadImporte = Pesos(50000);
    return p;
}

// Header amounts go in cents, ten characters wide: Pesos(1500) becomes 150000, M(11200) becomes
// 112, M(-25000) becomes -250 and an empty Money 0. The month is zero-padded to two digits. An
// empty AgentRow gives empty texts and right-aligned zeros, and the date 2000-01-01 is written
// 01/01/00.
TEST(SubmissionLines, HeaderAndAgentLines) {
    const StatementKey key{"S-0123", 2024, 3, 0};
    Check({
        {"header", [&] { return HeaderLine(key, Pesos(1500), M(11200)); }, "S-0123|2024|03|0|    150000|       112"},
        {"header, month 12, sequence 2, no version",
         [] { return HeaderLine({"X", 2023, 12, 2}, M(-25000), Money()); }, "X|2023|12|2|      -250|         0"},
        {"agent: trailing blanks kept", [] { return AgentLine(Agent()); },
         "PEREZ JUAN  |20123456789|T| 12| 5|01/01/00|A|1|123456"},
        {"agent without MAESTRO", [] { return AgentLine({}); }, "|          0||  0| 0|||0|     0"},
        {"address: empty last field", [] { return AgentAddressLine(Agent()); },
         "12|SAN MARTIN| 1234|B||3|A|S-0999|          0|"},
        {"address without MAESTRO", [] { return AgentAddressLine({}); }, " 0||    0||||||          0|"},
        {"contact", [] { return AgentContactLine(Agent()); }, "4555-1234|"},
        {"contact without MAESTRO", [] { return AgentContactLine({}); }, "|"},
    });
}

TEST(SubmissionLines, StatementLine) {
    db::DeclaraRecord d;
    d.decCantEsc = 12;
    d.decCantEscAnu = 1;
    d.decEscNroP = 100;
    d.decEscNroU = 111;
    d.decConsEmitidas = 10;
    d.decNroConsP = 500;
    d.decNroConsU = -1;
    d.decCantPagosAdelan = 2;
    d.decPagosAdelan = M(12345650);  // 1234.565: half a cent rounds up
    d.decFecVenc = Date(2024, 4, 15);
    d.decMontoDepositar = M(1004000);  // 100.40
    db::DeclaraRecord noDate = d;
    noDate.decFecVenc = Date();
    // Field 13 adds the passed amount to decMontoDepositar and writes whole units: 100.40 + 100.40
    // = 200.80 gives 201, and 100.40 + 0 gives 100. decPagosAdelan 1234.565 becomes 123457 cents,
    // and an unset date leaves its field empty. With a null DECLARA the nine numbers are 0 and the
    // last four fields are empty, so the passed 99 is not written.
    Check({
        {"statement; field 13 = 200.80 in whole units",
         [&] { return StatementLine(&d, M(1004000)); },
         "    12|   1|   100|   111|  10|   0|   500|     0|   2|    123457|15/04/24|         0|       201"},
        {"statement with EmptyDate", [&] { return StatementLine(&noDate, Money()); },
         "    12|   1|   100|   111|  10|   0|   500|     0|   2|    123457||         0|       100"},
        {"no DECLARA row", [] { return StatementLine(nullptr, Pesos(99)); },
         "     0|   0|     0|     0|   0|   0|     0|     0|   0||||"},
    });
}

TEST(SubmissionLines, DeedAndTaxpayerLines) {
    db::PercabeRecord c;
    c.pCabEsPro = "A";
    c.pCabEsNro = 123;
    c.pCabEsAno = 2024;
    c.pCabFecha = Date(2024, 3, 5);
    c.pCabTotalSel = M(-25000);
    c.pCabCantOper = 2;
    c.pCabAnula = "S";
    c.pCabImpreso = 1;
    c.pCabNroCons = 45;
    c.pCabAnoCons = 2024;
    c.pCabPadNro = 7;
    TaxpayerRow p{7, "GOMEZ ANA", 1, Pesos(27111222333), "BELGRANO", 55, "", "", "", 3};
    const LocalityRow l{"5000", "CORDOBA"};
    // The deed total -2.50 is written -250 in cents and 2024-03-05 as 05/03/24. TaxpayerLine
    // appends the locality's postal code and name, or two empty fields when the pointer is null.
    Check({
        {"deed", [&] { return DeedLine(c); },
         "A|   123|2024|  0|05/03/24|      -250|   2|S||1|     0||     0|   0|    45|2024|   7"},
        {"taxpayer", [&] { return TaxpayerLine(p, &l); },
         "   7|GOMEZ ANA|1|27111222333|BELGRANO|   55||||5000|CORDOBA"},
        {"taxpayer without locality", [&] { return TaxpayerLine(p, nullptr); },
         "   7|GOMEZ ANA|1|27111222333|BELGRANO|   55|||||"},
    });
}

TEST(SubmissionLines, OperationAndParcelLines) {
    db::PerdetaRecord rounded = Operation();
    rounded.pDetAlic = M(12345);  // 1.2345 % gives 1234.5 thousandths
    rounded.pDetOperaCalc = "  BASE X 2 ";
    db::PerdetaRecord piped = Operation();
    db::PerpadronRecord g;
    g.pPadNro = 1;
    g.pPadOperaNro = 101;
    g.pPadTotal = M(123450);  // 12.345
    db::Perpadron1Record ph = Parcel();
    ph.pPadPadPH = 124;
    ph.pPadFecReg = Date(2024, 2, 29);
    // The rate is written in thousandths of a percent (1.5 % is 1500) and amounts in cents (1
    // 000.00 is 100000); pDetImpDeu 99,999,999.99 becomes 9999999999, the widest ten digits.
    // Trimmed fields lose outer blanks but keep inner ones, so "  JUAN  PEREZ  " gives JUAN
    // PEREZ. The group total 12.345 rounds half up to 1235 cents.
    Check({
        {"operation: Trimmed observation, largest amount that fits",
         [] {
             db::PerdetaRecord d = Operation();
             d.pDetImpDeu = M(999999999900);  // 99,999,999.99
             return OperationLine(d);
         },
         "A|   123|2024|  1| 101|1|      1500|2|S|01/03/24||    100000|  0|0|    100000|      1500|0|     0|   0|"
         "         0|     0|   0|     0|   0|9999999999|      1500|0|S|0|JUAN  PEREZ|20304050607"},
        {"operation: rate rounded half up", [&] {
             LineText t = OperationLine(rounded);
             // Keeps the first 35 characters, up to the end of the rate field, so only the
             // rounding of 1234.5 to 1235 is compared.
             t.text.resize(35);
             return t;
         },
         "A|   123|2024|  1| 101|1|      1235"},
        {"description: blanks trimmed, empty last field", [&] { return OperationDescriptionLine(piped); },
         "A|   123|2024|  1| 101|COMPRAVENTA|"},
        {"description with calculation", [&] { return OperationDescriptionLine(rounded); },
         "A|   123|2024|  1| 101|COMPRAVENTA|BASE X 2"},
        {"parcel group: amount rounded half up", [&] { return ParcelGroupLine(g); }, "   1| 101|      1235"},
        {"parcel", [] { return ParcelLine(Parcel()); },
         "   1|12345678||A|1|123456|123|U|         0|         0|   5000000|     10000|   5000000"},
        {"parcel with its certificate date", [&] { return ParcelLine(ph); },
         "   1|12345678|29/02/24|A|1|123456|124|U|         0|         0|   5000000|     10000|   5000000"},
    });
}

// The unit of a horizontal property is typed in four digits and its field holds three: the
// fixed-width rule decides what goes in it, rounded half up at the last digit kept, never a refusal.
TEST(SubmissionLines, AUnitWiderThanItsFieldIsWrittenByTheFixedWidthRule) {
    // Each unit with the three characters expected: 1234 keeps 123, 1235 rounds to 124, 9999 is
    // expected as 100, 999 fits as is and 0 is right-aligned.
    struct Case {
        int unit;
        const char* field;
    };
    for (const Case& c : {Case{1234, "123"}, Case{1235, "124"}, Case{9999, "100"}, Case{999, "999"}, Case{0, "  0"}}) {
        db::Perpadron1Record p = Parcel();
        p.pPadPadPH = c.unit;
        const LineText line = ParcelLine(p);
        EXPECT_TRUE(line.ok()) << c.unit;
        EXPECT_EQ(line.text, std::string("   1|12345678||A|1|123456|") + c.field +
                                 "|U|         0|         0|   5000000|     10000|   5000000")
            << c.unit;
    }
}

// A number wider than its field, sign included, is refused and named with the width, never cut
// to its leftmost characters; the widest number that fits is written.
TEST(SubmissionLines, NumbersWiderThanTheirFieldAreRefused) {
    // Each case gives the builder, the field that must be refused and the width the refusal must
    // report.
    struct Case {
        const char* what;
        std::function<LineText()> build;
        const char* field;
        int width;
    };
    // agent, deed and op copy a base row, apply the given change and return the copy, so each case
    // alters a single field.
    auto agent = [](auto change) {
        AgentRow a = Agent();
        change(a);
        return a;
    };
    auto deed = [](auto change) {
        db::PercabeRecord c;
        c.pCabEsPro = "A";
        c.pCabEsNro = 105;
        c.pCabEsAno = 2024;
        change(c);
        return c;
    };
    auto op = [](auto change) {
        db::PerdetaRecord d = Operation();
        change(d);
        return d;
    };
    // The rounding case holds 99,999,999,999.995 in ten-thousandths; half up it becomes
    // 100,000,000,000, twelve digits against a width of 11. pCabImpreso -1 needs two characters
    // where one is allowed, and rectification 10 needs two for DecSec's one.
    const std::vector<Case> cases = {
        {"legacy negative agent CUIT", [&] { return AgentLine(agent([](auto& a) { a.maeCuit = Pesos(-20123456789); })); },
         "MaeCuit", 11},
        {"CUIT that rounds up to twelve digits",
         [&] { return AgentLine(agent([](auto& a) { a.maeCuit = M(999'999'999'995'000); })); }, "MaeCuit", 11},
        {"negative counterpart CUIT",
         [&] { return AgentAddressLine(agent([](auto& a) { a.maeTCuit = Pesos(-27111222333); })); }, "MaeTCuit", 11},
        {"locality code of three digits", [&] { return AgentAddressLine(agent([](auto& a) { a.locCod = 123; })); },
         "LocCod", 2},
        {"deed number of seven digits", [&] { return DeedLine(deed([](auto& c) { c.pCabEsNro = 1234567; })); },
         "PCabEsNro", 6},
        {"the same number on an operation line",
         [&] { return OperationLine(op([](auto& d) { d.pCabEsNro = 1234567; })); }, "PCabEsNro", 6},
        {"the same number on a description line",
         [&] { return OperationDescriptionLine(op([](auto& d) { d.pCabEsNro = 1234567; })); }, "PCabEsNro", 6},
        {"certificate number", [&] { return DeedLine(deed([](auto& c) { c.pCabNroCons = 1000000; })); },
         "PCabNroCons", 6},
        {"a sign in a one-character field", [&] { return DeedLine(deed([](auto& c) { c.pCabImpreso = -1; })); },
         "PCabImpreso", 1},
        {"rectification 10", [] { return HeaderLine({"S", 2024, 3, 10}, Money(), Money()); }, "DecSec", 1},
        {"month beyond two digits", [] { return HeaderLine({"S", 2024, 900, 0}, Money(), Money()); }, "DecMes", 2},
        {"statement count", [] {
             db::DeclaraRecord d;
             d.decCantEscAnu = 12345;
             return StatementLine(&d, Money());
         }, "DecCantEscAnu", 4},
        {"negative taxpayer identification",
         [] { return TaxpayerLine({7, "GOMEZ", 1, Pesos(-27111222333), "", 0, "", "", "", 0}, nullptr); },
         "PadronCuitCont", 11},
        {"other jurisdiction's notary CUIT",
         [&] { return OperationLine(op([](auto& d) { d.pDetExCuil = -20304050607; })); }, "PDetExCuil", 11},
        {"group number", [] {
             db::PerpadronRecord g;
             g.pPadNro = 10000;
             return ParcelGroupLine(g);
         }, "PPadNro", 4},
    };
    // A refused line must carry exactly one refusal, with the expected fault, field and width, and
    // no text.
    for (const auto& c : cases) {
        const LineText line = c.build();
        ASSERT_EQ(line.refused.size(), 1u) << c.what;
        EXPECT_EQ(line.refused[0].fault, FieldFault::TooWide) << c.what;
        EXPECT_EQ(line.refused[0].field, c.field) << c.what;
        EXPECT_EQ(line.refused[0].width, c.width) << c.what;
        EXPECT_TRUE(line.text.empty()) << c.what;
    }
    // The limits that still fit: an eleven-digit CUIT, and -99999 filling a six-character field
    // together with its sign.
    Check({
        {"widest CUIT", [&] { return AgentLine(agent([](auto& a) { a.maeCuit = Pesos(99999999999); })); },
         "PEREZ JUAN  |99999999999|T| 12| 5|01/01/00|A|1|123456"},
        {"widest deed number, a negative total in its width",
         [&] {
             return DeedLine(deed([](auto& c) {
                 c.pCabEsNro = 999999;
                 c.pCabNroCons = -99999;
             }));
         },
         "A|999999|2024|  0||         0|   0|||0|     0||     0|   0|-99999|   0|   0"},
    });
}

TEST(SubmissionLines, FieldsThatCannotBeWrittenAreNamed) {
    struct Case {
        const char* what;
        std::function<LineText()> build;
        FieldFault fault;
        const char* field;
    };
    auto op = [](auto change) {
        db::PerdetaRecord d = Operation();
        change(d);
        return d;
    };
    // decMontoDepositar of 5 000 000 000 plus the same amount passed in sums to 10 000 000 000
    // whole units, eleven digits.
    db::DeclaraRecord d;
    d.decMontoDepositar = Pesos(5'000'000'000);
    // 123 456 789.00 is 12 345 678 900 in cents, eleven digits, one more than the 9999999999 that
    // fits; the negative case has ten digits plus its sign. The header amount 100 000 000.00 is
    // also eleven digits in cents against a ten-character field.
    const std::vector<Case> cases = {
        {"amount of eleven digits in cents",
         [&] { return OperationLine(op([](auto& r) { r.pDetBImp = Pesos(123'456'789); })); }, FieldFault::TooWide,
         "PDetBImp"},
        {"negative amount of ten digits and its sign",
         [&] { return OperationLine(op([](auto& r) { r.pDetImpSel = M(-999999999900); })); }, FieldFault::TooWide,
         "PDetImpSel"},
        {"rate", [&] { return OperationLine(op([](auto& r) { r.pDetAlic = Pesos(10'000'000); })); },
         FieldFault::TooWide, "PDetAlic"},
        {"statement field 13", [&] { return StatementLine(&d, Pesos(5'000'000'000)); }, FieldFault::TooWide,
         "DecMontoDepositar"},
        {"header amount", [] { return HeaderLine({"S", 2024, 1, 0}, Pesos(100'000'000), Money()); },
         FieldFault::TooWide, "Importe a depositar"},
        {"statement field 13 whose sum overflows", [] {
             // The raw int64 maximum plus one unit cannot be summed in 64 bits; the line is still
             // refused as TooWide on DecMontoDepositar.
             db::DeclaraRecord extreme;
             extreme.decMontoDepositar = Money::fromRaw(std::numeric_limits<std::int64_t>::max());
             return StatementLine(&extreme, Pesos(1));
         }, FieldFault::TooWide, "DecMontoDepositar"},
        {"an amount stored as the overflow amount", [&] {
             // An amount holding Money::overflow() is refused like any amount too wide for its
             // field.
             return OperationLine(op([](auto& r) { r.pDetImpSel = Money::overflow(); }));
         }, FieldFault::TooWide, "PDetImpSel"},
        {"pipe in a Trimmed field",
         [&] { return OperationLine(op([](auto& r) { r.pDetObs = "A|B"; })); }, FieldFault::BadCharacter,
         "PDetObs"},
        {"line feed", [&] { return OperationDescriptionLine(op([](auto& r) { r.pDetOperaCalc = "A\nB"; })); },
         FieldFault::BadCharacter, "PDetOperaCalc"},
        {"carriage return", [] {
             AgentRow a = Agent();
             a.maeNombre = "PEREZ\r";
             return AgentLine(a);
         }, FieldFault::BadCharacter, "MaeNombre"},
        {"tab", [] {
             AgentRow a = Agent();
             a.maeMail = "a\tb";
             return AgentContactLine(a);
         }, FieldFault::BadCharacter, "MaeMail"},
        {"C1 control", [] {
             db::Perpadron1Record p = Parcel();
             // U+0085 given as UTF-8 bytes, a C1 control character.
             p.pPadPadLet = "\xc2\x85";
             return ParcelLine(p);
         }, FieldFault::BadCharacter, "PPadPadLet"},
        {"outside windows-1252", [] {
             return TaxpayerLine({1, "\xc4\x86OSIC", 1, Money(), "", 0, "", "", "", 0}, nullptr);  // C with acute
         }, FieldFault::BadCharacter, "PadronNomCont"},
        {"locality text", [] {
             const LocalityRow l{"50|00", "X"};
             return TaxpayerLine({}, &l);
         }, FieldFault::BadCharacter, "LocPos"},
    };
    // Only fault and field are checked here; the reported character is checked in the two-field
    // case below.
    for (const auto& c : cases) {
        const LineText line = c.build();
        ASSERT_EQ(line.refused.size(), 1u) << c.what;
        EXPECT_EQ(line.refused[0].fault, c.fault) << c.what;
        EXPECT_EQ(line.refused[0].field, c.field) << c.what;
    }
    // Every field of a line that cannot be written is named, each with its first bad character.
    AgentRow twice = Agent();
    // Both fields are refused, in field order; for MaeTNom the alpha is reported, not the pipe
    // after it, and no text is produced.
    twice.maeCalle = "SAN\tMARTIN";
    twice.maeTNom = "\xce\xb1|B";  // a Greek alpha before the separator
    const LineText both = AgentAddressLine(twice);
    ASSERT_EQ(both.refused.size(), 2u);
    EXPECT_EQ(both.refused[0].field, "MaeCalle");
    EXPECT_EQ(both.refused[0].character, U'\t');
    EXPECT_EQ(both.refused[1].field, "MaeTNom");
    EXPECT_EQ(both.refused[1].character, U'\u03B1');
    EXPECT_TRUE(both.text.empty());
    AgentRow spanish = Agent();
    spanish.maeNombre = "MU\xc3\x91OZ \xe2\x82\xac";  // Ñ and the euro sign are in the code page
    EXPECT_TRUE(AgentLine(spanish).ok());
}

}  // namespace
}  // namespace tarvi::presentation
