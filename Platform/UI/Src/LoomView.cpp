/*
 * Loads a dialog's layout from a module's resources, builds its node tree and runs it in a window.
 * GetScriptStream fetches the layout text; ParseLoomScript turns it into nodes, opens the window,
 * calls Initialize and waits in Run for the response that EndDialog passes on. The nodes stay in
 * the view afterwards, so GetUINodePtr can still look them up.
 */
#include "velaloomfactory/LoomView.h"

#include "NodeInternals.h"
#include "Window.h"

#include "velaworkspace/WorkspaceUtils.h"

#include <atomic>

using velaui::detail::WidgetOf;
using velaui::detail::Window;
using velaui::loomcontracts::UI_LoomDialogBase;

void UI_LoomDialogBase::EndDialog(Response inResponse)
{
    // Does nothing while the dialog's widget is not inside a Window.
    if (auto* window = dynamic_cast<Window*>(GetWidget().window()))
        window->End(inResponse);
}

velaui::ui::UI_NodePtr velaworkspace::workspace::WorkspaceUtils::FindMainTopLevelWindow()
{
    velaui::detail::RequireApplication();
    velaui::ui::UI_Node* view = Window::GetOutermostView();
    return view ? view->shared_from_this() : nullptr;
}

namespace velaloomfactory {
namespace {

constexpr std::string_view kLayoutResourceType = "loom";
constexpr std::string_view kSprigSuffix = ".Sprig";

// Shared by all views and read at each load, so a change affects later loads only.
std::atomic<LayoutDialect> sLayoutDialect{LayoutDialect::Loom};

} // namespace

void UI_LoomViewBase::SetLayoutDialect(LayoutDialect inDialect)
{
    sLayoutDialect = inDialect;
}

UI_LoomViewBase::UI_LoomViewBase(std::string inViewName, velaui::penwork::SupplierInterface* inSupplier,
                                 velaui::ui::UI_Node* inParent)
    : mViewName(std::move(inViewName)), mSupplier(inSupplier)
{
    // Held weakly, so the view does not keep its parent alive. If the parent has gone by the time
    // the dialog opens, the window gets none.
    if (inParent)
        mParent = inParent->weak_from_this();
}

UI_LoomViewBase::~UI_LoomViewBase() = default;

bool UI_LoomViewBase::GetScriptStream(std::string_view inLayoutName, std::stringstream& outScript) const
{
    std::string name(inLayoutName);
    // In this dialect the layout "Export" is looked up as "Export.Sprig".
    if (sLayoutDialect == LayoutDialect::Sprig)
        name += kSprigSuffix;
    std::vector<char> bytes;
    if (!velacore::utility::GetBinaryFromModule(GetResourceModuleHandle(), name, kLayoutResourceType, bytes))
        return false;
    outScript.write(bytes.data(), std::ssize(bytes));
    return true;
}

bool UI_LoomViewBase::ParseLoomScript(std::stringstream& inScript)
{
    // A layout, in either dialect, describes a tree whose root is a dialog view.
    velaui::ui::NodeMap nodes;
    const auto view =
        std::dynamic_pointer_cast<UI_LoomDialogBase>(velaui::ui::UI_NodeBuilder(inScript.str()).Build(nodes));
    VELA_THROW_IF(!view, "The layout describes no dialog");
    // The view and its nodes are stored before Initialize, which can then use GetUINodePtr.
    mView = view;
    mNodes = std::move(nodes);

    const auto parent = mParent.lock();
    Window window(*view, parent ? WidgetOf(*parent).window() : nullptr,
                  [this](const velaui::ui::KeyboardEvent& inEvent) { return DoKeyboardEvent(inEvent); });
    window.setObjectName(QString::fromStdString(mViewName));
    Initialize();
    SetupPostCloseCallback();

    const Window::Response response = window.Run();
    // Taken out of the view before the call, so that it is not run again for a later response. Its
    // result replaces the default, which is true for OK alone.
    const auto callback = std::exchange(view->mPostCloseCallback, nullptr);
    return callback ? callback(response) : response == Window::Response::OK;
}

velaui::ui::UI_NodePtr UI_LoomViewBase::GetUINodePtr(std::string_view inID) const
{
    const auto found = mNodes.find(inID);
    return found == mNodes.end() ? nullptr : found->second->shared_from_this();
}

} // namespace velaloomfactory
