#pragma once

// What the fuzz targets share: an importer to talk to, and the promises that hold whatever the input.

#include "Host/Clip.h"
#include "ImportOptions.h"
#include "Support/Files.h"
#include "VireoSDK/ClipMaker.h"

/// A broken promise ends the process, which libFuzzer reports with the input. So does an exception that escapes.
#define REQUIRE(condition) ((condition) ? void() : ::Fuzzing::Fail(__FILE__ ": " #condition))

/// Each target's own work on one input.
void Fuzz(std::string_view inInput);

namespace Fuzzing {

[[noreturn]] void Fail(std::string_view inPromise);

/// The importer, linked in. An assertion that it reports is a finding.
const Host::Module& GetModule();
/// Holds "look.cube" and the documents folder.
const Testing::TemporaryFolder& GetFolder();

inline constexpr char kLutName[] = "look.cube";

/// The smallest clip there can be, in the folder. Answers its path.
std::string MakeTinyClip(std::string_view inName, std::uint32_t inTracks);

/// False when the importer answers the call with this failure. Any other failure escapes.
bool SucceedsUnless(imResult inFailure, const std::function<void()>& inCall);

/// The clip's stored record, which must be a current one with terminated texts.
Kestrel::ImportOptions GetCheckedOptions(const Host::Clip& inClip);
void CheckIsCurrent(const Kestrel::ImportOptions& inOptions);
/// For a record that the importer has made itself.
void CheckReservedBytes(const Kestrel::ImportOptions& inOptions);

/// Decodes the first frame with the clip's stored record. The pixels must be numbers, and opaque.
void CheckDevelopedFrame(const Host::Clip& inClip, CvPixelFormat inFormat, std::uint32_t inScale = 1);
/// The same undeveloped. Its header must describe the frame that it is in.
void CheckRawFrame(const Host::Clip& inClip, std::uint32_t inScale = 1);

} // namespace Fuzzing
