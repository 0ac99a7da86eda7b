#pragma once

#include "velacore/Guid.h"

#include <filesystem>
#include <optional>
#include <string>

/// Reading a .cube file's bytes, for the LUT registry. Any thread.
namespace VireoSDK {

/// The whole text, through one open. Nothing for a file that cannot be read, or whose head shows that it holds no
/// table the reader takes: such a file is read no further than its head.
std::optional<std::string> ReadCube(const std::filesystem::path& inPath);

/// Of what ReadCube reads now; nothing when it reads nothing.
std::optional<velacore::utility::Guid> HashFile(const std::filesystem::path& inPath);

} // namespace VireoSDK
