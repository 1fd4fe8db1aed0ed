/*
 * Replaces each run of CR and LF with one blank: "a\r\n\r\nb" becomes "a b".
 */
#include "text/SingleLine.h"

namespace mivo {

std::string singleLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    bool inBreak = false;
    for (char c : text) {
        const bool isBreak = c == '\r' || c == '\n';
        if (!isBreak) {
            line += c;
        } else if (!inBreak) {
            line += ' ';
        }
        // A break following another break adds nothing.
        inBreak = isBreak;
    }
    return line;
}

}  // namespace mivo
