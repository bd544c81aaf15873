// The 128-bit integers money arithmetic goes through: a product of two amounts in
// ten-thousandths, or a damaged stored value times a rate, must not wrap. GCC and Clang both
// have them.
#pragma once

namespace tarvi {

__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 WideUnsigned;

}  // namespace tarvi
