/*
 * Loads the TLS module's entry and asks it for an engine. A load failure becomes a problem text
 * that carries the loader's own reason.
 */
#include <string>

#include "modules/ModuleLoader.h"
#include "tls/TlsModule.h"

namespace mivo {

std::unique_ptr<TlsEngine> loadTlsEngine(const std::string& trustedCertificatesFile,
                                         std::string& problem) {
    std::string loaderProblem;
    const TlsModule* module =
        loadModuleEntry<TlsModule>(kTlsModuleFile, kTlsModuleEntry, loaderProblem);
    if (module == nullptr) {
        problem = "TLS: the TLS module could not be loaded (" + loaderProblem + ")";
        return nullptr;
    }
    // On this path `problem` is left untouched.
    return module->createEngine(trustedCertificatesFile);
}

}  // namespace mivo
