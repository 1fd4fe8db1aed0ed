/*
 * Looks up the network module's entry and starts its watch through it. A load failure returns
 * nullptr and discards the loader's problem text.
 */
#include <string>
#include <utility>

#include "modules/ModuleLoader.h"
#include "qt/NetworkModule.h"

namespace mivo {

std::unique_ptr<QObject> watchNetworkReturn(NetworkReturnCalls calls, std::string_view moduleFile) {
    std::string problem;
    const NetworkModule* module =
        loadModuleEntry<NetworkModule>(moduleFile, kNetworkModuleEntry, problem);
    if (module == nullptr) {
        return nullptr;
    }
    return module->watchNetworkReturn(std::move(calls));
}

}  // namespace mivo
