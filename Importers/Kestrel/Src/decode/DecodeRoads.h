#pragma once

// What the three roads of a decode have in common.

#include "DecodeParams.h"
#include "velacore/Diagnostics.h"
#include "velacore/Timing.h"

namespace Kestrel {

inline constexpr std::string_view kTraceCoordinator = "VireoDecodeCoordinator";

inline const velacore::debug::tracerecorder::BlockSink kDecodeBlockSink =
    velacore::debug::tracerecorder::RegisterBlockProvider("import.kestrel");

/// The host frame that a request asks for.
HC::FrameDescription DescribeRequestedFrame(const DecodeParams& inParams);

/// Throws a vela_exception, which names the decoder, when the host does not take the frame.
void AddToFrameCache(const DecodeParams& inParams, const HC::VideoFrameRef& inFrame, std::string_view inDecoderName);

FrameFuture MakeFailedDecode(const std::string& inMessage, velacore::Result inResult);
FrameFuture MakeClipClosedDecode();

} // namespace Kestrel
