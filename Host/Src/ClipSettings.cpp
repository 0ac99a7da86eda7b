// The dialog and the source-settings commands.

#include "Host/Clip.h"

#include "Expect.h"

namespace Host {
namespace {

const char* DescribeFailure(imSourceSettingsCommand inCommand)
{
    switch (inCommand)
    {
    case imCommandSaveSidecar:
        return "cannot save the sidecar";
    case imCommandPickWhiteBalance:
        return "cannot show the white-balance dialog";
    default:
        return "cannot read the clip's settings";
    }
}

} // namespace

bool Clip::EditSettings()
{
    // The stored block is lent to the importer as it stands. Neither the pointer nor the size is
    // read back, so an edit reaches the clip only through the same bytes.
    imGetInstancePrefsRec record{};
    record.mInstance = GetInstance();
    record.mOptions = mOptions.get();
    record.mOptionsSize = static_cast<std::uint32_t>(GetBlockBytes(mOptions.get()).size());

    const int result = Call(imGetInstancePrefs, &record);
    // Cancelling is an ordinary answer and gives false; a result that is neither done nor
    // cancelled throws.
    if (result != imDialogCancelled)
        Expect(result, imDone, "cannot show the settings dialog");
    return result == imDone;
}

void Clip::RunSettingsCommand(imSourceSettingsCommand inCommand)
{
    imSourceSettingsBlock block{};
    const auto perform = [&](imSourceSettingsCommand inStep) {
        block.mCommand = inStep;
        imSourceSettingsCommandRec record = {&block, {}, GetInstance()};
        Expect(Call(imPerformSourceSettingsCommand, &record), imDone, DescribeFailure(inStep));
    };

    perform(imCommandFill);
    char* const options = reinterpret_cast<char*>(block.mOptions);
    // The stored record overwrites what the fill step left, cut to the room there is; a shorter
    // one leaves the filled bytes behind it in place.
    GetOptions().copy(options, sizeof block.mOptions);
    perform(inCommand);
    // Reached only when both steps succeeded, so a throw leaves the stored record as it was.
    mOptions = MakeBlock({options, sizeof block.mOptions});
}

} // namespace Host
