#pragma once

#include <array>
#include <string_view>

namespace velacore::utility {

struct PluginEntryInfo
{
    void (*mEntry)() = nullptr; ///< To be cast back to its own type.
    std::string_view mName;
};

} // namespace velacore::utility

namespace HC {

enum class PluginType
{
    Importer = 6,
};

using PluginEntryTable = std::array<velacore::utility::PluginEntryInfo, 9>;

/// For a plug-in that is linked into its host. This host loads modules only, so it just traces the registration.
void RegisterStaticPlugin(PluginType inType, std::string_view inName, const PluginEntryTable& inEntries,
                          std::string_view inBuildDate, std::string_view inBuildTime);

} // namespace HC
