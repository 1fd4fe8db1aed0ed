// The TLS module's one exported name: the program finds OpenSSL's engine
// through it (tls/TlsModule.h).

#include "tls/TlsModule.h"

#include "tls/openssl/OpenSslConnection.h"

namespace {

std::unique_ptr<mivo::TlsEngine> createEngine(const std::string& trustedCertificatesFile) {
    return std::make_unique<mivo::OpenSslEngine>(trustedCertificatesFile);
}

}  // namespace

extern "C" __attribute__((visibility("default")))
const mivo::TlsModule mivo_tls_module_1{&createEngine};
