// The system's reason for a failed file operation (an errno value) in the person's words: the
// C library's own texts are English, and a message box speaks Spanish.
#pragma once

#include <string>

namespace tarvi {

// "no tiene permiso", "no queda lugar en el disco", ...; an uncommon one as "error del sistema N".
std::string SystemErrorWords(int errnum);

}  // namespace tarvi
