/*
 * Pulls the From and Subject values out of single header lines and cuts a value to
 * kHeaderFieldLimit UTF-8 characters.
 */
#include "pop3/HeaderFields.h"

#include <algorithm>

namespace mivo {

namespace {

// Tries "Name: " first, then any single space or colon, then nothing. For "Subject:Hi" the first
// test fails on ":H" and the second returns "Hi". The min keeps a line shorter than the name from
// going out of range.
std::string_view extract(std::string_view line, std::string_view name) {
    if (startsWith(line, name) && line.substr(name.size(), 2) == ": ") {
        return line.substr(name.size() + 2);
    }
    if (line.size() > name.size() && (line[name.size()] == ' ' || line[name.size()] == ':')) {
        return line.substr(name.size() + 1);
    }
    return line.substr(std::min(line.size(), name.size()));
}

bool continuesCharacter(char byte) {
    // A UTF-8 continuation byte has the form 10xxxxxx, so it starts no new character.
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

}  // namespace

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view ExtractFrom(std::string_view line) {
    return extract(line, "From");
}

std::string_view ExtractSubject(std::string_view line) {
    return extract(line, "Subject");
}

std::string fieldText(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The count rises only at a character's first byte, so the cut falls just before the first
        // byte of the 104th character.
        if (!continuesCharacter(text[at]) && ++characters > kHeaderFieldLimit) {
            return std::string(text.substr(0, at));
        }
    }
    return std::string(text);
}

}  // namespace mivo
