/*
 * Splits a desktop entry's Exec value into command words. String-value escapes are undone first;
 * then blanks end words, double quotes group text and take backslash escapes, field codes such as
 * %u are dropped, and "%%" gives a percent sign. A "%" with nothing after it is kept as it is.
 */
#include "posix/DesktopExec.h"

#include "posix/KeyFile.h"

namespace mivo {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

std::vector<std::string> desktopExecWords(std::string_view exec) {
    // The escapes of a string value come off first: the quoting rules apply
    // to what remains.
    const std::string text = stringValueOf(exec);
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    bool onlyFieldCodes = true;  // so far, in this word
    // "mail %u" gives only "mail": the second word holds nothing but a field code and is not kept.
    // A "" pair stays an empty word, since the opening quote cleared the flag.
    const auto endWord = [&] {
        if (inWord && !(onlyFieldCodes && word.empty())) {
            words.push_back(word);
        }
        word.clear();
        inWord = false;
        onlyFieldCodes = true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < text.size()) {
                word += text[++i];
                onlyFieldCodes = false;
            } else if (c == '%' && i + 1 < text.size()) {
                if (text[++i] == '%') {
                    word += '%';
                    onlyFieldCodes = false;
                }
            } else {
                word += c;
                onlyFieldCodes = false;
            }
            continue;
        }
        if (isBlank(c)) {
            endWord();
        } else if (c == '"') {
            inWord = true;
            quoted = true;
            // An empty pair of quotes is an empty word of its own.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                onlyFieldCodes = false;
            }
        } else if (c == '%' && i + 1 < text.size()) {
            inWord = true;
            if (text[++i] == '%') {
                word += '%';
                onlyFieldCodes = false;
            }
        } else {
            inWord = true;
            word += c;
            onlyFieldCodes = false;
        }
    }
    // An unclosed quote gives no words at all, which installed() treats as no program.
    if (quoted) {
        return {};
    }
    endWord();
    return words;
}

}  // namespace mivo
