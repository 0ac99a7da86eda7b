#pragma once

#include "Support/Probes.h"
#include "Support/UIDriver.h"

#include "velaloomfactory/LoomView.h"
#include "velaui/Containers.h"
#include "velaui/Controls.h"

#include <gmock/gmock.h>

namespace Testing {

using Response = velaui::ui::UI_DialogViewContainer::Response;

/// A dialog of the plug-in's resources with no behaviour of its own: one control tree, stacked in the scroll area, and
/// buttons that end it.
class BareDialog final : public velaloomfactory::UI_LoomViewBase
{
public:
    BareDialog();

    /// A node of the layout or of the tree.
    template <class Node = velaui::ui::UI_Node>
    Node& Get(const std::string& inID) const
    {
        const velaui::ui::UI_NodePtr inLayout = GetUINodePtr(inID);
        return dynamic_cast<Node&>(inLayout ? *inLayout : *mTree.at(inID));
    }

    std::string mTreeName = "VPP2Controls";
    std::function<void()> mOnInitialize;
    std::function<bool(const velaui::ui::KeyboardEvent&)> mOnKey;
    std::vector<Response> mResponses;

private:
    void Initialize() override;
    void SetupPostCloseCallback() override;
    velacore::utility::ModuleHandle GetResourceModuleHandle() const override;
    bool DoKeyboardEvent(const velaui::ui::KeyboardEvent& inEvent) override { return mOnKey && mOnKey(inEvent); }

    void FillScrollArea(velaui::ui::UI_Node& ioPlaceholder);

    velaui::ui::NodeMap mTree;
};

/// The archive in the variant of the running skin.
velaui::ui::UI_NodePtr BuildArchive(const std::string& inName, velaui::ui::NodeMap& outNodes);

class UITest : public testing::Test
{
protected:
    /// Runs the script in the dialog's window and answers whether the dialog was accepted.
    bool Show(std::function<void(UIWindow&)> inScript, std::string_view inLayout = "KestrelSetup");
    bool Run(std::string_view inLayout = "KestrelSetup");

    /// Notes the id of each of these controls whenever it reports a change.
    void Listen(std::initializer_list<const char*> inIDs);
    /// The changes noted since the last call.
    std::vector<std::string> TakeChanges() { return std::exchange(mChanges, {}); }

    UIDriver mDriver;
    std::shared_ptr<BareDialog> mDialog = std::make_shared<BareDialog>();

private:
    std::vector<std::string> mChanges;
};

} // namespace Testing
