#pragma once
// The network module: Qt's network information behind a watch of the
// network's return, in a shared module of its own so that the desktop
// program's start maps neither QtNetwork nor what it links (Kerberos, the
// proxy library). The module and the program come from one build; the
// entry's name changes with its layout.

#include <QObject>
#include <functional>
#include <memory>
#include <string_view>

#include "uninstall/InstalledFiles.h"

namespace mivo {

struct NetworkReturnCalls {
    std::function<void()> networkBack;
    // Said once, when no backend can tell reachability.
    std::function<void()> unavailable;
};

struct NetworkModule {
    // A watch already started; it calls as long as it lives.
    std::unique_ptr<QObject> (*watchNetworkReturn)(NetworkReturnCalls calls);
};

inline constexpr std::string_view kNetworkModuleFile = installed::kNetworkModule;
inline constexpr const char* kNetworkModuleEntry = "mivo_network_module_1";

// The network module's watch, loading the module the first time; nullptr
// when the module cannot be loaded (`calls` are then never made).
std::unique_ptr<QObject> watchNetworkReturn(NetworkReturnCalls calls,
                                            std::string_view moduleFile = kNetworkModuleFile);

}  // namespace mivo
