/*
 * Loads a dialog's XML archive from the module and builds its node tree.
 */
#include "SubViewBuilder.h"

#include "KestrelResources.h"
#include "velaui/Skins.h"

namespace Kestrel::Dialog {

std::vector<char> LoadXMLArchiveResource(std::string_view inName)
{
    std::vector<char> archive;
    const auto load = [&](std::string_view inResource) {
        return velacore::utility::GetBinaryFromModule(GetThisModuleHandle(), inResource, "xml", archive);
    };

    const bool hasSkinV7 = velaui::skins::core::SkinManager::GetSkinVersion() >= 7;
    // The plain name is tried when the skin is older than 7 or the module lacks the skin's
    // variant.
    if (!hasSkinV7 || !load(std::string(inName).append(".").append(velaui::skin::kSkinSetV7)))
        load(inName);
    return archive;
}

SubViewBuilder::SubViewBuilder(std::span<const char> inArchive)
    : mRoot(velaui::ui::UI_NodeBuilder({inArchive.begin(), inArchive.end()}).Build(mNodes))
{
}

} // namespace Kestrel::Dialog
