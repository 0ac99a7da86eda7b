#pragma once

#include "Kiln/File.h"

#include <filesystem>

namespace R3DSDK {

/// Reads a regular file of at most `inLimit` bytes. After a failure `outBytes` is empty.
inline velacore::Result ReadWholeFile(const std::filesystem::path& inPath, std::size_t inLimit, std::string& outBytes)
{
    outBytes.clear();
    Kiln::File file;
    if (const auto opened = file.Open(velacore::UTF8ToUTF16(inPath.native())); velacore::ResultFailed(opened))
        return opened;
    const std::uint64_t size = file.SizeOnDisk();
    if (size > inLimit)
        return velacore::kResultRefused;

    std::string bytes(size, '\0');
    const velacore::Result result = file.Read(bytes.data(), bytes.size());
    if (!velacore::ResultFailed(result))
        outBytes = std::move(bytes);
    return result;
}

} // namespace R3DSDK
