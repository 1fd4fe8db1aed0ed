#include "modules/ModuleLoader.h"

#include <dlfcn.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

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

// The module's path in a folder of the program's own library search path,
// its run path among them. dlopen would search the run path of whichever
// object calls it, and under the sanitizers that is their dlopen wrapper,
// not the program: so the program's own list is asked for and searched here.
std::optional<std::string> moduleOnProgramSearchPath(std::string_view fileName) {
    void* program = ::dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo sizes{};
    if (program == nullptr || ::dlinfo(program, RTLD_DI_SERINFOSIZE, &sizes) != 0) {
        return std::nullopt;
    }
    std::vector<std::max_align_t> storage((sizes.dls_size + sizeof(std::max_align_t) - 1) /
                                          sizeof(std::max_align_t));
    auto* list = reinterpret_cast<Dl_serinfo*>(storage.data());
    list->dls_size = sizes.dls_size;
    list->dls_cnt = sizes.dls_cnt;
    if (::dlinfo(program, RTLD_DI_SERINFO, list) != 0) {
        return std::nullopt;
    }
    for (unsigned int at = 0; at < list->dls_cnt; ++at) {
        const std::string path = installed::joinPath(list->dls_serpath[at].dls_name, fileName);
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return std::nullopt;
}

std::string lastLoaderError(std::string_view fallback) {
    const char* text = ::dlerror();
    return text != nullptr ? std::string(text) : std::string(fallback);
}

}  // namespace

const void* loadModuleSymbol(std::string_view fileName, const char* symbol, std::string& problem) {
    std::optional<std::string> found = installedModule(fileName);
    if (!found) {
        found = moduleOnProgramSearchPath(fileName);
    }
    // By its name alone, the loader's own search gives the reason it fails.
    const std::string path = found.value_or(std::string(fileName));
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
