/*
 * Maps an errno value to Spanish words for a message box; several codes share one phrase, and any
 * code not listed falls back to "error del sistema" followed by the number.
 */
#include "common/SystemError.h"

#include <cerrno>

namespace tarvi {

std::string SystemErrorWords(int errnum) {
    switch (errnum) {
    case EACCES:
    case EPERM: return "no tiene permiso";
    case ENOENT: return "no existe";
    case ENOTDIR: return "la carpeta no existe";
    case EISDIR: return "es una carpeta";
    case EROFS: return "el disco es de solo lectura";
    case ENOSPC:
    case EDQUOT: return "no queda lugar en el disco";
    case EFBIG: return "el archivo es demasiado grande para el disco";
    case EIO: return "error de entrada/salida del disco";
    case ENOLCK: return "el sistema de archivos no admite bloqueos";
    case EBUSY:
    case ETXTBSY: return "otro programa lo está usando";
    case ENAMETOOLONG: return "el nombre es demasiado largo";
    case EMFILE:
    case ENFILE: return "hay demasiados archivos abiertos";
    // For example, a code of 999 gives "error del sistema 999".
    default: return "error del sistema " + std::to_string(errnum);
    }
}

}  // namespace tarvi
