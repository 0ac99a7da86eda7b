#pragma once

#include "Support/PluginTest.h"
#include "Support/Probes.h"
#include "Support/Record.h"
#include "velacore/Strings.h"

#include <gmock/gmock.h>

namespace Testing {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// What the tests fill a record with, to see which bytes the importer leaves alone.
inline constexpr char kUntouched = '\xAA';

/// For the selectors and answers that Host::Clip hides. Selectors and results go by their numbers in these tests,
/// which thereby also check the names that the host and the importer share.
class SelectorTest : public PluginTest
{
protected:
    /// Selector 39 on the slot, which may hold an instance or get one.
    int Open(const std::string& inPath, void*& ioInstance) const;
    void ReleaseDecoders(const Host::Clip& inClip) const { EXPECT_EQ(Call(8, inClip.GetInstance()), 0); }

    /// The 4185 bytes of the clip information block.
    std::string GetClipInfo(const Host::Clip& inClip) const;

    /// Beside the clip that MakeClip writes by default.
    std::string GetSidecarPath() const { return mFolder / "clip.vmd"; }

    DiagnosticLog mLog;
    FaultSites mFaults;
};

VireoSDK::ClipRecipe SoundClip(std::uint32_t inChannels, std::map<std::string, std::string> inMetadata = {});

void TurnGPUOn();

} // namespace Testing
