#pragma once

#include "velaui/Node.h"

namespace velaui::ui {

/// While it runs (UI_NodeManager::BeginInputCapture) it gets every pointer event of its node's window, with or
/// without a button held, and is asked first about every key. Closing the window ends it.
class InputCapture
{
public:
    enum class Ends
    {
        OnRelease, ///< A drag: over once the release has been handed to it.
        OnRequest  ///< Runs until EndInputCapture.
    };

    InputCapture(UI_NodePtr inNode, Ends inEnds) : mNode(std::move(inNode)), mEnds(inEnds) {}
    InputCapture(const InputCapture&) = delete;
    virtual ~InputCapture() = default;

    const UI_NodePtr& GetNode() const { return mNode; }
    Ends GetEnding() const { return mEnds; }

    /// Does nothing unless the capture is running. It may be called from the capture's own functions, which keep
    /// the object alive until they return.
    void EndInputCapture();

    /// The position is in the node's coordinates. The first event is the one whose mouse function began the capture.
    virtual void DoPointerEvent(const MouseEvent& inEvent) = 0;
    /// Answers whether it took the key.
    virtual bool DoKeyboardEvent(const KeyboardEvent& /*inEvent*/) { return false; }
    /// Called once, however the capture ended.
    virtual void DoCaptureEnded() {}

private:
    UI_NodePtr mNode;
    Ends mEnds;
};

} // namespace velaui::ui

namespace velaui::utility {

enum class Cursor
{
    Default = 0,
    Sampler = 21
};

class ResourceManager
{
public:
    /// The cursor for the rest of the running capture; without a capture it does nothing.
    void SetCursor(Cursor inCursor);
};

ResourceManager& GetResourceManager();

} // namespace velaui::utility
