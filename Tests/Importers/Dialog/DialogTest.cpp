/*
 * Builds records as byte strings, runs the plug-in's dialogs on a clip with scripted clicks, and
 * turns previews and delivered frames into pictures that can be compared. UseClip sets the clip
 * and its default record in mRecord. Edit, Inspect and MakeBlock start from that record, so a test
 * calls UseClip first, then Store, then opens a dialog. Deliver asks the clip for a frame without
 * a dialog, which makes its picture the reference for what GrabPicture reads from the preview.
 */
#include "DialogTest.h"

#include "Media/Pellucid.h"

namespace Testing {

using namespace Record;

Change Flag(std::size_t inByte, bool inOn)
{
    return {inByte, std::uint8_t{inOn}};
}

Change PresetName(const char16_t* inName)
{
    std::string field(kPresetNameSize, '\0');
    PokeText(field, 0, field.size(), inName);
    return {kPresetName, field};
}

Change LutPath(const std::string& inPath)
{
    // The path must not be longer than the field: the unsigned difference would wrap round and the
    // padding could not be made.
    return {kLutPath, inPath + std::string(kLutPathSize - inPath.size(), '\0')};
}

std::string With(std::string inRecord, const std::vector<Change>& inChanges)
{
    // Changes are applied in order, so the later one wins where two overlap.
    for (const Change& change : inChanges)
        PokeBytes(inRecord, change.mByte, change.mBytes);
    return inRecord;
}

VireoSDK::ClipRecipe StripClip(std::uint32_t inTracks, std::map<std::string, std::string> inMetadata)
{
    // At a quarter of the size this is 600 x 16, the 16 rows that GrabPicture cuts out.
    return {.mWidth = 2400, .mHeight = 64, .mFrames = 3, .mTracks = inTracks, .mMetadata = std::move(inMetadata)};
}

void DialogTest::TearDown()
{
    // The base class finishes first, so that what it logs on the way is still read below.
    PluginTest::TearDown();
    for (const std::string& problem : mLog.Problems())
        if (!mRendersMayFail || !problem.starts_with("Kestrel::Kestrel::DecodeVideoWithPossibleHDRBlend"))
            ADD_FAILURE() << problem;
}

void DialogTest::UseClip(const VireoSDK::ClipRecipe& inRecipe)
{
    // The number comes from the clip before, so mClip must not be replaced until the name is made.
    mClipPath = MakeClip(inRecipe, "clip" + std::to_string(mClip ? mClip->GetIdentity() + 1 : 0) + ".vrw");
    mClip = &OpenClip(mClipPath);
    mRecord = mClip->GetOptions();
}

int DialogTest::RunDialog(std::string& ioRecord, const Script& inScript)
{
    // Queued before the call, because the window opens and closes within it.
    mDriver.OnNextWindow(inScript);
    imGetInstancePrefsRec request{mClip->GetInstance(), ioRecord.data(), kSize, 0};
    return Call(72, &request);
}

std::string DialogTest::Edit(const Script& inScript)
{
    std::string record = mRecord;
    // The OK click is added here, so the script itself must leave the window open.
    const auto runAndAccept = [&](UIWindow& ioWindow) {
        inScript(ioWindow);
        ioWindow["okButton"].Click();
    };
    EXPECT_EQ(RunDialog(record, runAndAccept), 0);
    return record;
}

void DialogTest::Inspect(const Script& inScript)
{
    EXPECT_EQ(RunDialog(mRecord, inScript), 300);
}

imSourceSettingsBlock DialogTest::MakeBlock() const
{
    imSourceSettingsBlock block{};
    EXPECT_EQ(Perform(*mClip, 1, block), 0);
    // Copied in after command 1 has filled the block, so that the stored changes are what the
    // dialog gets.
    std::memcpy(block.mOptions, mRecord.data(), kSize);
    return block;
}

std::string DialogTest::RunWhiteBalanceDialog(imSourceSettingsBlock inBlock, const Script& inScript)
{
    mDriver.OnNextWindow(inScript);
    EXPECT_EQ(Perform(*mClip, 4, inBlock), 0);
    return std::string(AsBytes(inBlock.mOptions));
}

HC::VideoFrameRef DialogTest::Deliver(const std::string& inRecord, std::uint32_t inFrame, CvPixelFormat inFormat,
                                      std::uint32_t inScale) const
{
    Host::FrameRequest request = mClip->MakeRequest(inFrame, inFormat, inScale);
    request.mOptions = inRecord;
    return mClip->GetFrame(request);
}

Screenshot DialogTest::DeliverPicture(const std::string& inRecord, std::uint32_t inFrame) const
{
    const HC::VideoFrameRef frame = Deliver(inRecord, inFrame, CvPixelFormat::BGRX8u, 4);
    const HC::FrameDescription& description = frame->GetDescription();
    const std::string bytes = GetPixelBytes(frame, 4);

    Screenshot picture{static_cast<int>(description.mWidth), static_cast<int>(description.mHeight), {}};
    // The unused top byte is dropped: 0xFF102030 becomes 0x102030, with red 0x10.
    for (std::size_t byte = 0; byte < bytes.size(); byte += 4)
        picture.mPixels.push_back(Peek<std::uint32_t>(bytes, byte) & 0xFFFFFF);
    return picture;
}

Screenshot DialogTest::GrabPicture(const UIWindow& inWindow)
{
    constexpr int kHeight = 16;
    const Screenshot view = inWindow["preview"].Grab();
    // Whole rows are skipped before the width is multiplied in: a view 390 high gives (390 - 16) /
    // 2 = 187.
    const auto first = view.mPixels.begin() + (view.mHeight - kHeight) / 2 * view.mWidth;
    return {view.mWidth, kHeight, {first, first + kHeight * view.mWidth}};
}

std::string DialogTest::MakeLut(const std::string& inName, float inRed, float inGreen, float inBlue) const
{
    return WriteFile(mFolder / inName, ConstantLut(inRed, inGreen, inBlue));
}

void DialogTest::Browse(UIWindow& ioWindow, std::optional<std::string> inPath)
{
    mDriver.AnswerFileDialog(std::move(inPath));
    ioWindow["kCreativeLUTFileName"].Choose("Browse...");
}

std::string DialogTest::GetPresetPath(const std::string& inName) const
{
    return mFolder / ("data/kestrel/Red/" + inName + ".qls");
}

std::string DialogTest::AsPresetFile(const std::string& inRecord)
{
    // The header takes 10 bytes: six letters and a version of four bytes.
    return std::string("QUILLS").append(AsBytes(2)).append(inRecord);
}

void DialogTest::WritePreset(const std::string& inName, const std::string& inRecord) const
{
    WriteFile(GetPresetPath(inName), AsPresetFile(inRecord));
}

std::string GetPixelBytes(const HC::VideoFrameRef& inFrame, std::size_t inBytesPerPixel)
{
    const auto* memory =
        reinterpret_cast<const char*>(PD::QueryInterface<PD::IVideoFrameMemoryAccess>(inFrame)->GetMemory());
    const std::ptrdiff_t rowBytes = PD::QueryInterface<PD::IVideoFrame2DPixelMemoryAccess>(inFrame)->GetRowBytes();

    std::string bytes;
    // Memory holds the bottom row first, so a height of 3 reads rows 2, 1 and 0.
    for (std::ptrdiff_t row = inFrame->GetDescription().mHeight; row-- > 0;)
        bytes.append(memory + row * rowBytes, inFrame->GetDescription().mWidth * inBytesPerPixel);
    return bytes;
}

bool IsBlack(const Screenshot& inPicture)
{
    // The picture must have at least one pixel, as the maximum of an empty range is undefined.
    return std::ranges::max(inPicture.mPixels) == 0;
}

} // namespace Testing
