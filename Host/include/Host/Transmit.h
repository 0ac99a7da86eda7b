#pragma once

#include "HostApi/Suites.h"
#include "Media/Halcyon.h"

#include <functional>
#include <optional>

namespace Host {

/// Gets each pushed frame, on the thread that pushes it. It must not throw.
using TransmitReceiver = std::function<void(const HC::VideoFrameRef&)>;

/// The transmit output is active while it has a receiver; at first it has none.
void SetTransmitReceiver(TransmitReceiver inReceiver);

/// What a client gave when it registered.
struct TransmitClient
{
    tmInstance mInstance;
    void (*mRequestFrame)(void* inContext);
    void* mContext;

    void RequestFrame() const { mRequestFrame(mContext); }
};

/// The client that is registered now. The output serves one at a time, and refuses a second.
std::optional<TransmitClient> GetTransmitClient();

} // namespace Host
