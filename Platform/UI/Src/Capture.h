#pragma once

#include "velaui/InputCapture.h"

namespace velaui::detail {

/// The running capture if its node is in this window, else null.
std::shared_ptr<ui::InputCapture> GetCaptureOf(const QWidget& inWindow);

} // namespace velaui::detail
