#pragma once

#include "ImportOptions.h"

namespace Kestrel::Dialog {

/// Tells the host's analytics that the user has accepted these settings.
void SendUsageEvent(const ImageSettings& inSettings);

} // namespace Kestrel::Dialog
