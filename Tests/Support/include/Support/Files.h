#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Testing {

/// A fresh folder that goes with the object. Its name has a space and a letter outside ASCII, so that every test
/// is also one of such paths.
class TemporaryFolder
{
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& Path() const { return mPath; }
    std::string operator/(std::string_view inName) const { return mPath / inName; }

private:
    std::filesystem::path mPath;
};

/// Empty when the file is missing.
std::string ReadFile(const std::string& inPath);
/// Makes the folders that lead to the file. Answers the path.
std::string WriteFile(const std::string& inPath, std::string_view inBytes);
/// The names in a folder, sorted, hidden ones included.
std::vector<std::string> ListFolder(const std::filesystem::path& inFolder);

/// The text of a .cube file that turns every colour into this one.
std::string ConstantLut(float inRed, float inGreen, float inBlue);
/// The text of a sidecar that names a LUT and nothing else.
std::string SidecarNaming(std::string_view inLutPath);
/// Well-formed sidecars that name a LUT, and would cost a trusting parser far more than their size, up to hours or
/// gigabytes.
std::vector<std::string> EndlessSidecars(std::string_view inLutPath);
/// A sidecar that names a LUT, with as many declarations, expansions, levels, comments, names and nodes as a reader
/// takes.
std::string SidecarAtTheLimits(std::string_view inLutPath);
/// The same with one node more.
std::string SidecarJustBeyondTheLimits(std::string_view inLutPath);
/// Sidecars that are there but that no reader takes, each naming the LUT: garbage, one too large and one nested too
/// deep.
std::vector<std::string> UnreadableSidecars(std::string_view inLutPath);

struct TestSidecar
{
    std::string mName;
    std::string mText;
    bool mIsRead; ///< Whether a reader takes it, and finds the LUT.
};
/// Sidecars that name the LUT in the folder, each at or just beyond one of the readers' limits, and damaged ones.
std::vector<TestSidecar> SidecarsAtAndBeyondEachLimit(const std::filesystem::path& inFolder, std::string_view inLut);

} // namespace Testing
