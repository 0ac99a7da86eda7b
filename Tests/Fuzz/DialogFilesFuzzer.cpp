// The input is read as a preset file and as the dialog's UI-state file.

#include "Harness.h"
#include "PresetFile.h"
#include "Support/Bytes.h"
#include "UIStateFile.h"

using namespace Fuzzing;
using namespace Kestrel::Dialog;
using Testing::AsBytes;

namespace {

// Loads the input as a preset; whatever LoadPreset accepts must pass the same record checks as a
// clip's own options.
void FuzzPreset(std::string_view inBytes)
{
    const velacore::UTF16String path = velacore::UTF8ToUTF16(Testing::WriteFile(GetFolder() / "preset.qls", inBytes));
    const std::optional<Kestrel::ImportOptions> preset = LoadPreset(path);
    if (!preset)
        return;
    REQUIRE(inBytes.starts_with("QUILLS"));
    CheckIsCurrent(*preset);
    CheckReservedBytes(*preset);

    // Storing the loaded preset and loading it once more must give equal bytes, so a field that
    // one side drops or alters ends the run.
    REQUIRE(!velacore::ResultFailed(StorePreset(path, *preset)));
    const std::optional<Kestrel::ImportOptions> again = LoadPreset(path);
    REQUIRE(again && AsBytes(*again) == AsBytes(*preset));
}

void FuzzUIState(std::string_view inBytes)
{
    const std::string path = Testing::WriteFile(GetFolder() / "data/kestrel/KestrelUIState", inBytes);
    const UIStateFile defaults;
    UIStateFile state;
    ReadUIStateFile(state);
    // A file is taken byte for byte when its size is exactly right. One byte more or less, or an
    // empty file, must leave the defaults.
    REQUIRE(AsBytes(state) == (inBytes.size() == sizeof state ? inBytes : AsBytes(defaults)));

    WriteUIStateFile(state);
    REQUIRE(Testing::ReadFile(path) == AsBytes(state));
}

} // namespace

void Fuzz(std::string_view inInput)
{
    FuzzPreset(inInput);
    FuzzUIState(inInput);
}
