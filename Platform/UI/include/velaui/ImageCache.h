#pragma once

#include "velaui/Penwork.h"

#include <map>
#include <string>

namespace velaui::utility {

/// Images by the name of their resource, its scale suffix included.
class PenworkImageResourceCache
{
public:
    /// Empty when none has been stored under the name.
    penwork::ImagePtr GetImage(const std::string& inName) const
    {
        const auto found = mImages.find(inName);
        return found == mImages.end() ? penwork::ImagePtr() : found->second;
    }

    void AddImage(const std::string& inName, penwork::ImagePtr inImage) { mImages[inName] = std::move(inImage); }

private:
    std::map<std::string, penwork::ImagePtr> mImages;
};

} // namespace velaui::utility
