#include "CubeFile.h"

#include "CubeText.h"

#include "Kiln/File.h"
#include "velacore/Strings.h"

#include <algorithm>

namespace VireoSDK {
namespace {

/// Twice the text of the largest tables that the reader takes, written with every digit of a float.
constexpr std::uint64_t kMostLutBytes = 256 << 20;
/// More than the keywords and comments before the first entry of any file in use.
constexpr std::size_t kHeadBytes = 64 << 10;

} // namespace

std::optional<std::string> ReadCube(const std::filesystem::path& inPath)
{
    Kiln::File file;
    if (velacore::ResultFailed(file.Open(velacore::UTF8ToUTF16(inPath.native()))))
        return std::nullopt;
    const std::uint64_t size = file.SizeOnDisk();
    if (size > kMostLutBytes)
        return std::nullopt;
    std::string text(std::min<std::uint64_t>(size, kHeadBytes), '\0');
    if (velacore::ResultFailed(file.Read(text.data(), text.size())) || !MayHoldACube(text, size))
        return std::nullopt;

    const std::size_t head = text.size();
    text.resize(size);
    if (velacore::ResultFailed(file.Read(text.data() + head, text.size() - head)))
        return std::nullopt;
    return text;
}

velacore::utility::Guid Hash(std::string_view inBytes)
{
    return velacore::utility::HashBytes(inBytes);
}

std::optional<velacore::utility::Guid> HashFile(const std::filesystem::path& inPath)
{
    const std::optional<std::string> text = ReadCube(inPath);
    return text ? std::optional(Hash(*text)) : std::nullopt;
}

} // namespace VireoSDK
