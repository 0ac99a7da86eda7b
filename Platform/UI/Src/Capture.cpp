/*
 * Keeps the one running input capture and the cursor that goes with it. Beginning a capture ends
 * the earlier one first, and GetCaptureOf matches the capture to the window that holds its node.
 * Access goes through GetRunning, which sets the library up and throws on a wrong thread.
 */
#include "Capture.h"

#include "NodeInternals.h"

#include "velacore/Immortal.h"
#include "velaui/NodeManager.h"

#include <QGuiApplication>

namespace velaui {
namespace {

struct RunningCapture
{
    std::shared_ptr<ui::InputCapture> mCapture;
    utility::Cursor mCursor = utility::Cursor::Default;
};

RunningCapture& GetRunning()
{
    detail::RequireApplication();
    return velacore::Immortal<RunningCapture>();
}

} // namespace

void ui::UI_NodeManager::BeginInputCapture(std::shared_ptr<InputCapture> inCapture)
{
    VELA_THROW_IF(!inCapture || !inCapture->GetNode(), "A capture needs a node");
    if (const auto& earlier = GetRunning().mCapture)
        earlier->EndInputCapture();
    GetRunning().mCapture = std::move(inCapture);
}

void ui::InputCapture::EndInputCapture()
{
    if (GetRunning().mCapture.get() != this)
        return;
    // Reset while the capture is still registered, because SetCursor does nothing without one.
    utility::GetResourceManager().SetCursor(utility::Cursor::Default);
    // The local keeps this object alive through DoCaptureEnded, and a second EndInputCapture from
    // there finds nothing to end.
    const auto keptAlive = std::move(GetRunning().mCapture);
    DoCaptureEnded();
}

void utility::ResourceManager::SetCursor(Cursor inCursor)
{
    RunningCapture& running = GetRunning();
    // The toolkit stacks override cursors, so a repeated request for the same one must not push
    // again.
    if (!running.mCapture || std::exchange(running.mCursor, inCursor) == inCursor)
        return;
    if (inCursor == Cursor::Sampler)
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

utility::ResourceManager& utility::GetResourceManager()
{
    static ResourceManager sManager;
    return sManager;
}

std::shared_ptr<ui::InputCapture> detail::GetCaptureOf(const QWidget& inWindow)
{
    const auto& capture = GetRunning().mCapture;
    return capture && WidgetOf(*capture->GetNode()).window() == &inWindow ? capture : nullptr;
}

} // namespace velaui
