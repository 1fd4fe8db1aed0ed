#pragma once
// Adapters a user may never need live in shared modules that the program
// loads the first time it needs them, so a start without them maps none of
// their libraries. A module is looked for in the installation's module folder
// (lib/mivo/modules beside the "bin" holding the running program), then in
// the folders of the program's library search path, whose run path a build
// tree points at its own module folder. A loaded module stays loaded to the
// end.

#include <string>
#include <string_view>

namespace mivo {

// The address of `symbol` in the module `fileName`; nullptr with `problem`
// saying why (the loader's own text) when either cannot be found.
const void* loadModuleSymbol(std::string_view fileName, const char* symbol, std::string& problem);

// A module's entry: the one exported object of type `Entry` named `symbol`.
template <typename Entry>
const Entry* loadModuleEntry(std::string_view fileName, const char* symbol, std::string& problem) {
    return static_cast<const Entry*>(loadModuleSymbol(fileName, symbol, problem));
}

}  // namespace mivo
