/*
 * Reads a .cube file in two steps, so that MayHoldACube can judge the head and the size before the
 * rest is loaded.
 */
#include "CubeFile.h"

#include "CubeText.h"

#include "Kiln/File.h"
#include "velacore/Strings.h"

#include <algorithm>

namespace VireoSDK {

std::optional<std::string> ReadCube(const std::filesystem::path& inPath)
{
    Kiln::File file;
    if (velacore::ResultFailed(file.Open(velacore::UTF8ToUTF16(inPath.native()))))
        return std::nullopt;
    const std::uint64_t size = file.SizeOnDisk();
    // A file no longer than kCubeHeadBytes is already whole here, and the second read asks for 0
    // bytes.
    std::string text(std::min<std::uint64_t>(size, kCubeHeadBytes), '\0');
    if (velacore::ResultFailed(file.Read(text.data(), text.size())) || !MayHoldACube(text, size))
        return std::nullopt;

    const std::size_t head = text.size();
    // MayHoldACube has refused sizes above kMostCubeBytes, which bounds this allocation.
    text.resize(size);
    if (velacore::ResultFailed(file.Read(text.data() + head, text.size() - head)))
        return std::nullopt;
    return text;
}

std::optional<velacore::utility::Guid> HashFile(const std::filesystem::path& inPath)
{
    const std::optional<std::string> text = ReadCube(inPath);
    return text ? std::optional(velacore::utility::HashBytes(*text)) : std::nullopt;
}

} // namespace VireoSDK
