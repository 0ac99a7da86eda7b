#pragma once

#include <cstdint>
#include <string>

namespace velaappsupport::analytics {

class QDXEvent
{
public:
    QDXEvent(std::string_view inCategory, std::string_view inSubCategory, std::string_view inAction,
             std::string_view inSubject);

    void AddQDXData(std::string_view inNamespace, std::string_view inKey, std::string_view inValue);
    const std::string& AsText() const { return mText; }

private:
    std::string mText;
};

std::string GetQDXDataUnknownMagicValue();
std::string GetQDXDataNoneMagicValue();

struct QDXUsageLogger
{
    /// Writes one trace line (category "Usage", level 5). Nothing leaves the machine.
    static void LogEvent(const QDXEvent& inEvent);
};

} // namespace velaappsupport::analytics

namespace Marlowe::RawQDXUtility {

/// The host's name for a pair of the camera SDK's codes; empty for a pair that it has no name for.
std::string FromVireoRawColorSpaceToString(std::int32_t inColorSpace, std::int32_t inGammaCurve);

} // namespace Marlowe::RawQDXUtility
