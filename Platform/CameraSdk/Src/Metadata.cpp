/*
 * Looks up a clip's items by key and parses numbers anew at each call, keeping no parsed copy.
 */
#include "Metadata.h"

#include "Numbers.h"

namespace VireoSDK {

bool Metadata::Has(std::string_view inKey) const
{
    return mItems.contains(inKey);
}

// The view points into mItems, so it lasts only while that item is neither changed nor removed.
std::string_view Metadata::GetText(std::string_view inKey) const
{
    const auto item = mItems.find(inKey);
    return item == mItems.end() ? std::string_view("") : item->second;
}

float Metadata::GetFloat(std::string_view inKey) const
{
    float value = 0;
    ParseValue(GetText(inKey), value);
    return value;
}

std::int32_t Metadata::GetInt(std::string_view inKey) const
{
    double value = 0;
    ParseValue(GetText(inKey), value);
    // The range joins those of signed and unsigned 32-bit integers: 4294967295 passes and comes
    // back as -1, with all bits set. Beyond it, and for NaN, the result is 0.
    const bool fits = value >= INT32_MIN && value <= UINT32_MAX;
    return fits ? static_cast<std::int32_t>(static_cast<std::int64_t>(value)) : 0;
}

} // namespace VireoSDK
