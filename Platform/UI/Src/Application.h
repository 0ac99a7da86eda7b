#pragma once

#include "velacore/Strings.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace velaui::detail {

/// Sets the library up at its first use. Throws when there is no display, and on any thread but the application's.
void RequireApplication();
/// False on every thread while the library is not set up.
bool IsApplicationThread();

/// Runs code of the library's client from inside the toolkit, which no exception may enter.
void Guarded(const std::function<void()>& inCall) noexcept;

/// Makes OS_MonitorInfo report one monitor of this size, in the units of nodes; nothing brings back the real ones.
void OverrideScreenSize(std::optional<QSize> inSize);

template <class Widget>
Widget* MakeWidget()
{
    RequireApplication();
    return new Widget;
}

inline QString ToQString(velacore::UTF16View inText)
{
    return QStringView(inText).toString();
}

} // namespace velaui::detail
