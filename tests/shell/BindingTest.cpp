// The binding of boxes to record members: show fills each box with its picture, readBack
// brings every box but the shown-only ones back, form variables and own rules included.
#include "shell/Binding.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvi::test {
namespace {

// A record with one member for each kind of binding the test covers: texts, whole numbers of two
// widths, money, a tax id, a date, list choices by text and by data, a shown-only amount and a
// string with its own rule.
struct Row {
    std::string name;
    std::string note;
    int number = 0;
    std::int64_t big = 0;
    Money amount;
    TaxId cuit;
    Date when;
    std::string letter;
    int code = 0;
    Money computed;
    std::string keyed;
};

struct Boxes {
    Boxes() {
        combo.addItems({"A", "B"});
        // These items carry the data 1 and 2, so an int member picks the item whose data equals
        // it. Code 2 shows "dos", which sits at index 1, so the index itself is not the value.
        coded.addItem("uno", QVariant::fromValue<qlonglong>(1));
        coded.addItem("dos", QVariant::fromValue<qlonglong>(2));
        keyedList.addItem("Primero", "K1");
        f.bind(&name, &Row::name);
        f.bind(&note, &Row::note);
        f.bind(&number, &Row::number);
        f.bind(&big, &Row::big);
        f.bind(&amount, &Row::amount);
        f.bind(&cuit, &Row::cuit);
        f.bind(&when, &Row::when);
        f.bind(&combo, &Row::letter);
        f.bind(&coded, &Row::code);
        // Shown-only bindings are filled by show and skipped by readBack, so computed and heading
        // keep their values whatever their boxes hold.
        f.bindShown(&computed, &Row::computed);
        // A binding may target a plain string outside Row, such as this member of Boxes, and
        // readBack writes it there directly.
        f.bind(&postal, &postalCode);
        f.bindShown(&title, &heading);
        // A list keyed by data that keeps the value when nothing is chosen.
        f.bindWith(
            &keyedList, &Row::keyed,
            [](QComboBox* b, const std::string& v) { b->setCurrentIndex(b->findData(QString::fromStdString(v))); },
            [](QComboBox* b, std::string& v) {
                // With nothing chosen the index is -1 and v is left alone, so the record keeps
                // "K1".
                if (b->currentIndex() >= 0)
                    v = b->currentData().toString().toStdString();
            });
    }
    shell::UpperBox name{"name"};
    shell::TextBox note{"note"};
    shell::NumberBox number{"number", 3, 0, "##0;-#0"};
    shell::NumberBox big{"big", 11, 0, "##########0"};
    shell::NumberBox amount{"amount", 11, 2, "########0.00;-#######0.00"};
    shell::NumberBox cuit{"cuit", 11, 0, "##########0"};
    shell::DateBox when{"when"};
    QComboBox combo;
    QComboBox coded;
    shell::NumberBox computed{"computed", 11, 2, "########0.00"};
    shell::TextBox postal{"postal"};
    shell::TextBox title{"title"};
    QComboBox keyedList;
    // The trailing spaces are dropped on show ("3000") and on readBack ("2000 " comes back as
    // "2000").
    std::string postalCode = "3000  ";
    std::string heading = "NUEVO";
    shell::Binding<Row> f;
};

TEST(Binding, ShowsEveryBoxWithItsPictureAndReadsBackAllButTheShownOnes) {
    auto b = std::make_unique<Boxes>();
    Row r;
    r.name = "perez juan  ";
    r.note = "piso 3   ";
    r.number = 42;
    r.big = 20123456786;
    // Raw money is in ten-thousandths: 12345000 shows as 1234.50, and "10.25" reads back as
    // 102500.
    r.amount = Money::fromRaw(12345000);
    r.cuit = TaxId(20123456786);
    r.when = Date(2024, 3, 5);
    r.letter = "B";
    r.code = 2;
    r.computed = Money::fromUnits(7);
    r.keyed = "K1";
    b->f.show(r);

    // The upper box upper-cases and trims, so "perez juan  " shows as "PEREZ JUAN".
    EXPECT_EQ(b->name.text(), "PEREZ JUAN");
    EXPECT_EQ(b->note.text(), "piso 3");
    EXPECT_EQ(b->number.text(), "42");
    EXPECT_EQ(b->big.text(), "20123456786");
    EXPECT_EQ(b->amount.text(), "1234.50");
    EXPECT_EQ(b->cuit.text(), "20123456786");
    EXPECT_EQ(b->when.text(), "05/03/2024");
    EXPECT_EQ(b->combo.currentText(), "B");
    EXPECT_EQ(b->coded.currentText(), "dos");
    EXPECT_EQ(b->computed.text(), "7.00");
    EXPECT_EQ(b->postal.text(), "3000");
    EXPECT_EQ(b->title.text(), "NUEVO");
    EXPECT_EQ(b->keyedList.currentIndex(), 0);

    // note, big and cuit are left as shown, so readBack must return their values unchanged.
    b->name.setText("gomez  ");
    b->number.setText("7");
    b->amount.setText("10.25");
    b->when.setText("32/13/2024");
    // Index -1 on both lists means nothing is chosen: the list bound by text reads back "" and the
    // one bound by data reads back 0.
    b->combo.setCurrentIndex(-1);
    b->coded.setCurrentIndex(-1);
    b->computed.setText("99");
    b->postal.setText("2000 ");
    b->title.setText("OTRO");
    b->keyedList.setCurrentIndex(-1);
    b->f.readBack(r);

    EXPECT_EQ(r.name, "GOMEZ");
    EXPECT_EQ(r.note, "piso 3");
    EXPECT_EQ(r.number, 7);
    EXPECT_EQ(r.big, 20123456786);
    EXPECT_EQ(r.amount, Money::fromRaw(102500));
    EXPECT_EQ(r.cuit, TaxId(20123456786));
    EXPECT_EQ(r.when, Date(2024, 3, 5)); // a text that is no date reads as the date shown before
    EXPECT_EQ(r.letter, "");             // nothing chosen
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.computed, Money::fromUnits(7));  // shown only
    EXPECT_EQ(b->postalCode, "2000");
    EXPECT_EQ(b->heading, "NUEVO");      // shown only
    EXPECT_EQ(r.keyed, "K1");            // its own rule keeps it
}

}  // namespace
}  // namespace tarvi::test
