#include "modules/ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "uninstall/InstalledFiles.h"

namespace mivo {

namespace {

// The installed module's path, when the running program is in a prefix's
// "bin" and the module is there.
std::optional<std::string> installedModule(std::string_view fileName) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    const std::optional<std::string> folder = installed::programFolder(program.string());
    const std::optional<std::string> prefix =
        folder ? installed::installationPrefix(*folder) : std::nullopt;
    if (!prefix) {
        return std::nullopt;
    }
    const std::string path =
        installed::joinPath(installed::joinPath(*prefix, installed::kModuleFolder), fileName);
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    return path;
}

std::string lastLoaderError(std::string_view fallback) {
    const char* text = ::dlerror();
    return text != nullptr ? std::string(text) : std::string(fallback);
}

}  // namespace

const void* loadModuleSymbol(std::string_view fileName, const char* symbol, std::string& problem) {
    const std::string path = installedModule(fileName).value_or(std::string(fileName));
    // Never closed: what the module made may outlive any one user of it.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        problem = lastLoaderError(path + ": cannot be loaded");
        return nullptr;
    }
    ::dlerror();
    const void* address = ::dlsym(module, symbol);
    if (address == nullptr) {
        problem = lastLoaderError(path + ": no " + symbol);
    }
    return address;
}

}  // namespace mivo
