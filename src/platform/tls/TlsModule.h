#pragma once
// The TLS module: OpenSSL behind TlsEngine, in a shared module of its own so
// that a program with plain POP3 accounts alone never maps libssl and
// libcrypto. The module and the program come from one build; the entry's
// name changes with its layout.

#include <memory>
#include <string>
#include <string_view>

#include "tls/TlsEngine.h"
#include "uninstall/InstalledFiles.h"

namespace mivo {

struct TlsModule {
    // `trustedCertificatesFile` empty: the system's trust store.
    std::unique_ptr<TlsEngine> (*createEngine)(const std::string& trustedCertificatesFile);
};

inline constexpr std::string_view kTlsModuleFile = installed::kTlsModule;
inline constexpr const char* kTlsModuleEntry = "mivo_tls_module_1";

// The engine from the TLS module, loading the module the first time; nullptr
// with `problem` saying why when the module cannot be loaded.
std::unique_ptr<TlsEngine> loadTlsEngine(const std::string& trustedCertificatesFile,
                                         std::string& problem);

}  // namespace mivo
