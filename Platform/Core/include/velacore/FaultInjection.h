#pragma once

#include <functional>
#include <string_view>

namespace velacore::debug {

/// The stand-ins name each call that can fail ("sdk.submit", "media.frame", ...) and ask here whether it should.
/// A test's hook can thus count such calls, fail them, throw from them, or hold their thread at a gate.
using FaultHook = std::function<bool(std::string_view inSite)>;

/// The hook is called on any thread, with no lock held. An empty one fails nothing.
void SetFaultHook(FaultHook inHook);

bool ShouldFail(std::string_view inSite);

} // namespace velacore::debug
