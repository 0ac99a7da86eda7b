/*
 * Copies out a module resource by scanning the module's entries in order; the first one whose name
 * and type both match exactly wins.
 */
#include "velacore/ModuleResources.h"

namespace velacore::utility {

bool GetBinaryFromModule(ModuleHandle inModule, std::string_view inName, std::string_view inType,
                         std::vector<char>& outBytes)
{
    for (const ModuleResource& resource : inModule)
    {
        if (resource.mName == inName && resource.mType == inType)
        {
            outBytes.assign(resource.mBytes.begin(), resource.mBytes.end());
            return true;
        }
    }
    // On a miss outBytes keeps what it held.
    return false;
}

} // namespace velacore::utility
