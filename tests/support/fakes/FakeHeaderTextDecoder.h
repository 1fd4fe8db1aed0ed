#pragma once
// A header decoder that knows only the encoded texts a test teaches it:
// each is replaced wherever it occurs, and everything else stays as it came.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ports/HeaderTextDecoder.h"

namespace mivo::test {

class FakeHeaderTextDecoder : public HeaderTextDecoder {
public:
    FakeHeaderTextDecoder() = default;
    explicit FakeHeaderTextDecoder(std::vector<std::pair<std::string, std::string>> known)
        : m_known(std::move(known)) {}

    std::string decode(std::string_view raw) override {
        ++decodes;
        std::string text(raw);
        for (const auto& [encoded, decoded] : m_known) {
            for (std::size_t at = text.find(encoded); at != std::string::npos;
                 at = text.find(encoded, at + decoded.size())) {
                text.replace(at, encoded.size(), decoded);
            }
        }
        return text;
    }

    int decodes = 0;

private:
    std::vector<std::pair<std::string, std::string>> m_known;
};

}  // namespace mivo::test
