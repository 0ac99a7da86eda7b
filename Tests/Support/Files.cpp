#include "Support/Files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Testing {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = std::filesystem::temp_directory_path() / "kestrel tést-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot make " + pattern);
    mPath = std::filesystem::canonical(pattern);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
}

std::string ReadFile(const std::string& inPath)
{
    std::ostringstream bytes;
    bytes << std::ifstream(inPath, std::ios::binary).rdbuf();
    return bytes.str();
}

std::string WriteFile(const std::string& inPath, std::string_view inBytes)
{
    std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
    if (!(std::ofstream(inPath, std::ios::binary) << inBytes << std::flush))
        throw std::runtime_error("Cannot write " + inPath);
    return inPath;
}

std::vector<std::string> ListFolder(const std::filesystem::path& inFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(inFolder))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

std::string ConstantLut(float inRed, float inGreen, float inBlue)
{
    std::ostringstream text;
    text << "LUT_3D_SIZE 2\n";
    for (int corner = 0; corner < 8; ++corner)
        text << inRed << ' ' << inGreen << ' ' << inBlue << '\n';
    return text.str();
}

std::string SidecarNaming(std::string_view inLutPath)
{
    return "<rmd><looks2><looklist><look><lookmodules><module name=\"R3DIPS\"><creative3dlut lut_path=\"" +
           std::string(inLutPath) + "\"/></module></lookmodules></look></looklist></looks2></rmd>";
}

std::vector<std::string> EndlessSidecars(std::string_view inLutPath)
{
    // Each entity is twice the one before.
    const auto doubling = [](const std::string& inDeclaration, const std::string& inReference) {
        std::string text = "<!DOCTYPE rmd [" + inDeclaration + "0 ' '>";
        for (int level = 1; level <= 40; ++level)
        {
            const std::string before = inReference + std::to_string(level - 1) + ';';
            text += inDeclaration + std::to_string(level) + " '" + before + before + "'>";
        }
        return text;
    };
    const std::string entities = doubling("<!ENTITY e", "&e");
    std::string attributes;
    for (int index = 0; index < 300'000; ++index)
        attributes += " a" + std::to_string(index) + "=''";

    const std::string rest = SidecarNaming(inLutPath).substr(std::string_view("<rmd>").size());
    return {entities + "]><rmd>&e40;" + rest, entities + "]><rmd a='&e40;'>" + rest,
            entities + "<!ATTLIST rmd a CDATA '&e40;'>]><rmd>" + rest,
            doubling("<!ENTITY % e", "&#37;e") + "%e40;]><rmd>" + rest, "<rmd" + attributes + '>' + rest};
}

} // namespace Testing
