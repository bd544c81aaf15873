// The code tables of the perception computation: refused codes, layout classes, and the
// exact money steps that round.
#pragma once

#include "common/Money.h"

namespace tarvi::operations::rules {

bool IsRefusedCode(int code);
bool IsValuationCode(int code);
bool IsFixedAmountCode(int code);
bool IsGrantorsCode(int code);   // 20 and 22, also fixed-amount codes
bool IsGreaterValueCode(int code);  // base labelled "Valor Mayor"

// amount - round(amount * perCent / 100), rounded once on the exact product.
Money LessPerCent(Money amount, Money perCent);
// round(round(amount * perCent) / 100): a per cent of a money amount, the money product first.
Money PerCentOf(Money amount, Money perCent);
// amount times a whole number, saturating.
Money Times(Money amount, long long n);

}  // namespace tarvi::operations::rules
