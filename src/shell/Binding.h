// An entry form's boxes bound once to the members of the record it edits. show() fills every
// bound box from the record, readBack() reads every box that is not only shown into it, so a
// field is declared in one line with its box, its picture and digits, and its member:
//
//   Binding<AgentRecord> fields_;
//   edtGXVMaenroreg_ = fields_.bind(new NumberBox(u"edtGXVMaenroreg"_s, 3, 0, "##0;-#0"),
//                                   &AgentRecord::maeNroReg);
//   edtGXVTitulo_ = fields_.bindShown(new TextBox(u"edtGXVTitulo"_s), &title_);  // a form variable
//
// How a value goes into a box and comes back is ShowInBox / ReadFromBox, overloaded on the
// box and the value. A subsystem's own box (the CUIT box) declares its pair beside the box: it
// is found by argument-dependent lookup and wins over its base's pair. A box whose rule is one
// form's own is bound with bindWith and the two rules spelled out there.
#pragma once

// Qt headers first: moc cannot read <compare> before a Qt header.
#include <QComboBox>

#include "shell/Boxes.h"

#ifndef Q_MOC_RUN
#include "common/Date.h"
#include "common/Money.h"
#include "common/TaxId.h"
#endif

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvi::shell {

// Texts: shown and read without trailing blanks; an UpperBox shows and gives them upper-case.
void ShowInBox(TextBox* box, const std::string& v);
void ReadFromBox(const TextBox* box, std::string& v);
// Whole numbers through the box's picture; amounts with its decimals.
void ShowInBox(NumberBox* box, int v);
void ReadFromBox(const NumberBox* box, int& v);
void ShowInBox(NumberBox* box, std::int64_t v);
void ReadFromBox(const NumberBox* box, std::int64_t& v);
void ShowInBox(NumberBox* box, Money v);
void ReadFromBox(const NumberBox* box, Money& v);
// A tax id as a whole number (0 shows as "0": the CUIT box shows it blank).
void ShowInBox(NumberBox* box, TaxId v);
void ReadFromBox(const NumberBox* box, TaxId& v);
// "dd/mm/yyyy"; an empty date shows an empty box and a blank or unreadable text gives one.
void ShowInBox(DateBox* box, Date v);
void ReadFromBox(const DateBox* box, Date& v);
// A list of texts: the entry with that text is chosen (none when absent); the chosen entry's
// text is read, empty when none is chosen.
void ShowInBox(QComboBox* box, const std::string& v);
void ReadFromBox(const QComboBox* box, std::string& v);
// A list whose entries carry a code: the entry with that code is chosen (none when absent);
// the chosen entry's code is read, 0 when none is chosen.
void ShowInBox(QComboBox* box, int v);
void ReadFromBox(const QComboBox* box, int& v);

template <class R>
class Binding {
public:
    // A box shown from the member and read back into it. Returns the box.
    template <class Box, class T>
    Box* bind(Box* box, T R::*member) {
        fields_.push_back({[box, member](const R& r) { ShowInBox(box, r.*member); },
                           [box, member](R& r) { ReadFromBox(box, r.*member); }});
        return box;
    }
    // A box shown from a form variable and read back into it.
    template <class Box, class T>
    Box* bind(Box* box, T* variable) {
        fields_.push_back({[box, variable](const R&) { ShowInBox(box, *variable); },
                           [box, variable](R&) { ReadFromBox(box, *variable); }});
        return box;
    }
    // A box that only shows: a computed value or one the form sets by itself.
    template <class Box, class T>
    Box* bindShown(Box* box, T R::*member) {
        fields_.push_back({[box, member](const R& r) { ShowInBox(box, r.*member); }, {}});
        return box;
    }
    template <class Box, class T>
    Box* bindShown(Box* box, const T* variable) {
        fields_.push_back({[box, variable](const R&) { ShowInBox(box, *variable); }, {}});
        return box;
    }
    // A box with its own rules: show(Box*, const T&) and read(Box*, T&).
    template <class Box, class T, class Show, class Read>
    Box* bindWith(Box* box, T R::*member, Show show, Read read) {
        fields_.push_back({[box, member, show](const R& r) { show(box, r.*member); },
                           [box, member, read](R& r) { read(box, r.*member); }});
        return box;
    }

    // Every bound box from the record (and the bound variables), in the order bound.
    void show(const R& r) const {
        for (const Field& f : fields_)
            f.show(r);
    }
    // Every box that is not only shown into the record (and the bound variables).
    void readBack(R& r) const {
        for (const Field& f : fields_)
            if (f.read)
                f.read(r);
    }

private:
    struct Field {
        std::function<void(const R&)> show;
        std::function<void(R&)> read;  // empty for a box that only shows
    };
    std::vector<Field> fields_;
};

}  // namespace tarvi::shell
