#pragma once

#include "velacore/ModuleResources.h"
#include "velaui/DialogView.h"
#include "velaui/NodeBuilder.h"

#include <sstream>

namespace velaloomfactory {

/// Each layout comes twice: in the Loom language, and as a copy in the older dialect of earlier hosts, with the same
/// views, ids, texts and sizes, under the layout's name with ".Sprig" behind.
enum class LayoutDialect
{
    Loom,
    Sprig
};

/// The base of a modal dialog that is built from a layout. Made with std::make_shared, so that its handlers can hold
/// it weakly (BindMessageFunction).
class UI_LoomViewBase : public std::enable_shared_from_this<UI_LoomViewBase>
{
public:
    /// The dialog opens over the window of the parent, which may be null.
    UI_LoomViewBase(std::string inViewName, velaui::penwork::SupplierInterface* inSupplier,
                    velaui::ui::UI_Node* inParent);
    UI_LoomViewBase(const UI_LoomViewBase&) = delete;
    virtual ~UI_LoomViewBase();

    /// Which copy of a layout GetScriptStream reads: Loom unless the host has set another. For the host, before it
    /// opens a window.
    static void SetLayoutDialect(LayoutDialect inDialect);

    /// Writes the module's resource of the type "loom" and that name, or the name of its copy in the dialect that the
    /// host has chosen, to the stream. False when there is none: the other copy does not stand in for it.
    bool GetScriptStream(std::string_view inLayoutName, std::stringstream& outScript) const;

    /// Builds the view from a layout of either dialect, calls Initialize and SetupPostCloseCallback, and runs the
    /// window until it has closed. Answers as the post-close callback did. An exception from one of these three reaches
    /// the caller.
    bool ParseLoomScript(std::stringstream& inScript);

    velaui::penwork::SupplierInterface* GetDrawSupplier() const { return mSupplier; }
    /// Empty before ParseLoomScript; kept until the object goes.
    velacore::IntrusivePtr<velaui::loomcontracts::UI_LoomDialogBase> GetView() const { return mView; }
    /// Empty when the layout has no node of that id.
    velaui::ui::UI_NodePtr GetUINodePtr(std::string_view inID) const;

protected:
    /// The layout's nodes have their final rectangles, and the window is not yet shown.
    virtual void Initialize() = 0;
    virtual void SetupPostCloseCallback() = 0;
    virtual velacore::utility::ModuleHandle GetResourceModuleHandle() const = 0;

    /// Gets the keys that neither a capture nor the focused control took. True keeps Escape and Return from ending
    /// the dialog.
    virtual bool DoKeyboardEvent(const velaui::ui::KeyboardEvent& /*inEvent*/) { return false; }

private:
    std::string mViewName;
    velaui::penwork::SupplierInterface* mSupplier;
    std::weak_ptr<velaui::ui::UI_Node> mParent;
    velacore::IntrusivePtr<velaui::loomcontracts::UI_LoomDialogBase> mView;
    velaui::ui::NodeMap mNodes;
};

} // namespace velaloomfactory
