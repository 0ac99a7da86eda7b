#pragma once

// The host has initialised Xerces before the first selector.

#include "VireoSDK/SidecarParser.h"
#include "velacore/Strings.h"

#include <xercesc/dom/DOM.hpp>

namespace XMLDomUtils {

/// False, with `outDocument` untouched, for a file that cannot be read or that the parser refuses. The document stays
/// the parser's. The sidecar is outside input, and its parser takes what the SDK takes of it.
bool ParseXMLDocument(VireoSDK::SidecarParser& ioParser, velacore::UTF16View inPath,
                      xercesc::DOMDocument** outDocument);

/// The first child element of exactly this name. Null when there is none, or no parent.
const xercesc::DOMElement* FindChildElement(const xercesc::DOMNode* inParent, velacore::UTF16View inName);

/// Leaves `outValue` as it is when the element or the attribute is missing.
void GetAttributeString(const xercesc::DOMElement* inElement, const char16_t* inName, velacore::UTF16String& outValue);

} // namespace XMLDomUtils
