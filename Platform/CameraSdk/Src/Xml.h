#pragma once

#include <xercesc/dom/DOM.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

/// What the sidecar needs of Xerces, in UTF-8. The host initialises and terminates Xerces: keep none of its objects.
namespace VireoSDK::Xml {

using Element = xercesc::DOMElement;
using Attributes = std::map<std::string, std::string>;

struct Release
{
    void operator()(auto* inObject) const { inObject->release(); }
};
using Document = std::unique_ptr<xercesc::DOMDocument, Release>;

/// Null for bytes that `SidecarParser` refuses, and before Xerces is initialised.
Document Parse(std::string_view inBytes);
/// UTF-8, with the white space that the document has. Nothing when it holds a character that XML cannot.
std::optional<std::string> Serialize(const xercesc::DOMDocument& inDocument);

/// These three take null for an element without children or attributes.
Element* FindChild(const Element* inParent, const char* inName);
Attributes GetAttributes(const Element* inElement);
std::string GetAttribute(const Element* inElement, const char* inName);

void SetAttribute(Element& ioElement, const char* inName, std::string_view inValue);
void RemoveAttribute(Element& ioElement, const char* inName);

/// Puts a new element on a line of its own before `inBefore`, or at the end.
Element& AddChild(Element& ioParent, const char* inName, Element* inBefore = nullptr);
Element& FindOrAddChild(Element& ioParent, const char* inName);
/// Removes an element that has no attribute and no content, and the line that it stood on.
void RemoveIfEmpty(Element& ioElement);

} // namespace VireoSDK::Xml
