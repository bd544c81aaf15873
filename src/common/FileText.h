// What a text must be to go into the submission file as it stands: no "|" (the file's field
// separator), no line end or other control character, and only characters windows-1252 (the
// file's code page) has a byte for. The entry boxes whose texts reach the file and the file's
// writer both ask here, so a text the boxes accept is one the writer takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvi {

// The first character of a UTF-8 text that the file cannot carry; none when it can go as it is.
std::optional<char32_t> FirstCharacterTheFileRefuses(std::string_view utf8);

// The character as a person is told of it: "el carácter \"|\"", "un salto de línea",
// "un tabulador", "un carácter de control (U+0007)", "el carácter \"α\" (U+03B1)".
std::string CharacterInWords(char32_t character);

// What an entry box says of a text the file cannot carry, naming the box by its label
// ("Apellido Nombre / R.S."); empty when the text can go.
std::string FileTextRefusal(std::string_view utf8, std::string_view boxLabel);

}  // namespace tarvi
