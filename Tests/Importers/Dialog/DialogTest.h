#pragma once

#include "Support/PluginTest.h"
#include "Support/Probes.h"
#include "Support/Record.h"
#include "Support/UIDriver.h"

#include <gmock/gmock.h>

namespace Testing {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace Record {

inline constexpr std::size_t kTint = 17;
inline constexpr std::size_t kExposure = 21;
inline constexpr std::size_t kLumaCurve = 77;
inline constexpr std::size_t kRedCurve = 137;
inline constexpr std::size_t kLGGGainRed = 265;
inline constexpr std::size_t kCDLSlopeRed = 309;
inline constexpr std::size_t kCDLPowerRed = 317;
inline constexpr std::size_t kCDLEnabled = 373;

} // namespace Record

/// New bytes for one field of a record.
struct Change
{
    template <class T>
    requires std::is_arithmetic_v<T> Change(std::size_t inByte, T inValue) : mByte(inByte), mBytes(AsBytes(inValue)) {}
    Change(std::size_t inByte, std::string inBytes) : mByte(inByte), mBytes(std::move(inBytes)) {}

    std::size_t mByte;
    std::string mBytes;
};

Change Flag(std::size_t inByte, bool inOn);
Change PresetName(const char16_t* inName);
Change LutPath(const std::string& inPath);
inline const Change kCustom = PresetName(u"Custom");
inline const Change kLegacy(Record::kColorVersion, 2);

std::string With(std::string inRecord, const std::vector<Change>& inChanges);

/// Its preview is as wide as the normal layout's view, which therefore shows it pixel for pixel.
VireoSDK::ClipRecipe StripClip(std::uint32_t inTracks = 1, std::map<std::string, std::string> inMetadata = {});

/// Opens the dialog as a host does, and works its real widgets. Fails the test for any exception that was logged.
class DialogTest : public PluginTest
{
protected:
    using Script = std::function<void(UIWindow&)>;

    DialogTest() { UseClip(StripClip()); }
    void TearDown() override;

    /// Makes it the clip of all that follows, and its default record mRecord.
    void UseClip(const VireoSDK::ClipRecipe& inRecipe);
    void Store(const std::vector<Change>& inChanges) { mRecord = With(mRecord, inChanges); }

    /// Selector 72 on the record; answers its result.
    int RunDialog(std::string& ioRecord, const Script& inScript);
    /// Runs the script on mRecord's dialog, clicks OK and answers the edited record. mRecord stays as it is.
    std::string Edit(const Script& inScript);
    /// The same, but it clicks the close box.
    void Inspect(const Script& inScript);

    /// A command block with mRecord and the clip's information.
    imSourceSettingsBlock MakeBlock() const;
    /// Command 4; answers the block's record. The script closes the window.
    std::string RunWhiteBalanceDialog(imSourceSettingsBlock inBlock, const Script& inScript);

    HC::VideoFrameRef Deliver(const std::string& inRecord, std::uint32_t inFrame, CvPixelFormat inFormat,
                              std::uint32_t inScale) const;
    /// The frame that the host gets at a quarter of the size, upright.
    Screenshot DeliverPicture(const std::string& inRecord, std::uint32_t inFrame = 0) const;
    /// Of a StripClip in the normal layout: the preview without the black above and below it.
    static Screenshot GrabPicture(const UIWindow& inWindow);
    int CountRenders() const { return mFaults.Calls("sdk.develop"); }

    /// Answers the path of a new LUT that turns every colour into this one.
    std::string MakeLut(const std::string& inName, float inRed = 0.6f, float inGreen = 0.4f, float inBlue = 0.2f) const;
    void Browse(UIWindow& ioWindow, std::optional<std::string> inPath);

    std::string GetPresetPath(const std::string& inName) const;
    static std::string AsPresetFile(const std::string& inRecord);
    void WritePreset(const std::string& inName, const std::string& inRecord) const;
    std::string GetSidecarPath() const { return std::filesystem::path(mClipPath).replace_extension(".vmd"); }

    DiagnosticLog mLog{5}; ///< Down to the usage event.
    FaultSites mFaults;
    UIDriver mDriver;
    bool mRendersMayFail = false;

    std::string mClipPath;
    const Host::Clip* mClip = nullptr;
    std::string mRecord;
};

/// The frame's rows without their padding, the top one first.
std::string GetPixelBytes(const HC::VideoFrameRef& inFrame, std::size_t inBytesPerPixel);

/// Of a screenshot's pixel: 0 red, 1 green, 2 blue.
inline int GetChannel(std::uint32_t inPixel, int inChannel)
{
    return static_cast<int>(inPixel >> (16 - 8 * inChannel) & 0xFF);
}

bool IsBlack(const Screenshot& inPicture);

inline void PrintTo(const Screenshot& inPicture, std::ostream* ioStream)
{
    *ioStream << "a picture of " << inPicture.mWidth << 'x' << inPicture.mHeight;
}

} // namespace Testing
