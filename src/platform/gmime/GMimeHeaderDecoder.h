#pragma once
// Header text decoded with GMime: RFC 2047 encoded words in any charset
// iconv knows, adjacent encoded words joined, malformed ones left as they
// are, and raw 8-bit text read as UTF-8 where it is valid, else as
// Windows-1252. The library is loaded at the first decode; where it cannot
// be, text is given back as it came.

#include <memory>
#include <string>
#include <string_view>

#include "ports/HeaderTextDecoder.h"

struct _GMimeParserOptions;

namespace mivo {

class GMimeHeaderDecoder final : public HeaderTextDecoder {
public:
    GMimeHeaderDecoder();
    ~GMimeHeaderDecoder() override;
    GMimeHeaderDecoder(const GMimeHeaderDecoder&) = delete;
    GMimeHeaderDecoder& operator=(const GMimeHeaderDecoder&) = delete;

    std::string decode(std::string_view raw) override;

private:
    struct OptionsFree {
        void operator()(_GMimeParserOptions* options) const;
    };

    std::string decodePiece(const std::string& piece);

    // Made at the first decode: a program that never sees new mail never
    // starts the library.
    std::unique_ptr<_GMimeParserOptions, OptionsFree> m_options;
};

}  // namespace mivo
