#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace velacore::utility {

/// A file that the build has embedded in a module.
struct ModuleResource
{
    std::string_view mName;
    std::string_view mType;
    std::string_view mBytes;
};

/// To the framework a module is the table of its resources.
using ModuleHandle = std::span<const ModuleResource>;

/// False, with `outBytes` untouched, when the module has no such resource.
bool GetBinaryFromModule(ModuleHandle inModule, std::string_view inName, std::string_view inType,
                         std::vector<char>& outBytes);

} // namespace velacore::utility
