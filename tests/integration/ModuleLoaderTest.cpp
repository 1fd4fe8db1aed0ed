// The module loader against the build tree's TLS module: the entry is found
// by its name, and what cannot be loaded comes back with the loader's reason.

#include <gtest/gtest.h>

#include <string>

#include "modules/ModuleLoader.h"
#include "tls/TlsModule.h"

namespace mivo {
namespace {

TEST(ModuleLoader, FindsTheEntryOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::string file;
        const char* entry;
        bool found;
        std::string reasonHolds;
    };
    const Case cases[] = {
        {"the TLS module", std::string(kTlsModuleFile), kTlsModuleEntry, true, ""},
        {"an entry of another layout", std::string(kTlsModuleFile), "mivo_tls_module_0", false,
         "mivo_tls_module_0"},
        {"no such module", "libmivo-none.so", "mivo_none_module_1", false, "libmivo-none.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        const void* entry = loadModuleSymbol(c.file, c.entry, problem);
        EXPECT_EQ(entry != nullptr, c.found) << problem;
        EXPECT_NE(problem.find(c.reasonHolds), std::string::npos) << problem;
        EXPECT_EQ(problem.empty(), c.found) << problem;
    }
}

TEST(ModuleLoader, TheTlsModulesEngineIsReady) {
    std::string problem;
    const std::unique_ptr<TlsEngine> engine = loadTlsEngine("", problem);
    ASSERT_NE(engine, nullptr) << problem;
    EXPECT_EQ(engine->problem(), "");
}

}  // namespace
}  // namespace mivo
