/*
 * Builds the dialog that the UI tests open and runs it for them. Show queues a script with the
 * driver, then Run fetches the layout and hands it to ParseLoomScript, which returns once the
 * window is closed. On the way Initialize fills the scroll area from an archive and wires the OK
 * button, and the post-close callback records the response. The running skin decides which archive
 * variant is read and how far apart its sections stand.
 */
#include "UITest.h"

#include "KestrelResources.h"

#include "velaui/NodeManager.h"
#include "velaui/Skins.h"

#include <algorithm>

namespace Testing {

using namespace velaui::controls;
using namespace velaui::ui;

namespace {

/// Answers the bottom of the last one.
float StackSections(const NodeMap& inTree)
{
    std::vector<UI_Node*> sections;
    for (const auto& [id, node] : inTree)
    {
        if (dynamic_cast<UI_SectionView*>(node))
            sections.push_back(node);
    }
    // The map is keyed by id, so the order on screen has to come from the index. Indexes compare
    // only among siblings, so the sections need one common parent.
    std::ranges::sort(sections, {}, &UI_Node::UI_GetIndex);

    float top = 4;
    for (UI_Node* section : sections)
    {
        RectT<float> rect = section->UI_GetLocalRectF(Coordinates::Parent);
        rect.mTop = top;
        section->UI_SetLocalRectF(rect);
        // The gap also follows the last section, so the result lies below it: one section 100 high
        // gives 4 + 100 + 12 = 116 in V7, and no sections give 4.
        top += rect.mHeight + (velaui::skins::IsRunningV7OrBeyond() ? 12 : 4);
    }
    return top;
}

} // namespace

// A missing resource leaves the bytes empty, which yields a null root. The caller has to keep the
// root, since outNodes holds plain pointers.
UI_NodePtr BuildArchive(const std::string& inName, NodeMap& outNodes)
{
    std::vector<char> bytes;
    velacore::utility::GetBinaryFromModule(Kestrel::Dialog::GetThisModuleHandle(),
                                           inName + (velaui::skins::IsRunningV7OrBeyond() ? ".V7" : ""), "xml", bytes);
    return UI_NodeBuilder({bytes.begin(), bytes.end()}).Build(outNodes);
}

BareDialog::BareDialog() : UI_LoomViewBase("Bare", UI_NodeManager::Get().GetDefaultDrawSupplier(), nullptr) {}

void BareDialog::Initialize()
{
    // A layout without the placeholder leaves mTree empty, and Get then throws for an id the
    // layout lacks.
    if (const UI_NodePtr placeholder = GetUINodePtr("scrollAreaSubViewID"))
        FillScrollArea(*placeholder);
    Get<UI_Button>("okButton").NotifyWhenChanged([this](auto&) { GetView()->EndDialog(Response::OK); });
    Get("scrubSlider").UI_GainKeyboardFocus();
    if (mOnInitialize)
        mOnInitialize();
}

void BareDialog::FillScrollArea(UI_Node& ioPlaceholder)
{
    RectT<float> rect = ioPlaceholder.UI_GetLocalRectF(Coordinates::Parent);
    // Stretches the area to 10 units short of the view's right edge: a left of 20 in a view 1000
    // wide gives 970.
    rect.mWidth = GetView()->UI_GetLocalRectF(Coordinates::Own).mWidth - 10 - rect.mLeft;
    ioPlaceholder.UI_Hide();

    NodeMap frame;
    const auto content = std::dynamic_pointer_cast<UI_SubView>(BuildArchive("ParentScrollView", frame));
    const auto scrollView = std::make_shared<UI_ScrollView>(content);
    // Placed right after saveVMD, so Tab reaches the tree between that control and okButton.
    ioPlaceholder.UI_GetParentNode()->ChildInsert(Get("saveVMD").UI_GetIndex() + 1, scrollView);
    scrollView->UI_SetLocalRectF(rect);

    const UI_NodePtr tree = BuildArchive(mTreeName, mTree);
    tree->UI_SetLocalRectF(frame.at("kNestedControlsSubView")->UI_GetLocalRectF(Coordinates::Parent));
    content->ChildPushBack(tree);
    // Needs the scroll view's rectangle set and mTree filled first: the width comes from the one,
    // the height from the other.
    scrollView->SetContentRectF({0, 0, scrollView->GetViewableRectF().mWidth, StackSections(mTree) + 20});
    scrollView->Update();
}

void BareDialog::SetupPostCloseCallback()
{
    GetView()->SetPostCloseCallback([this](Response inResponse) {
        mResponses.push_back(inResponse);
        return inResponse == Response::OK;
    });
}

velacore::utility::ModuleHandle BareDialog::GetResourceModuleHandle() const
{
    return Kestrel::Dialog::GetThisModuleHandle();
}

bool UITest::Show(std::function<void(UIWindow&)> inScript, std::string_view inLayout)
{
    // Queued first, because Run does not return while the window is open.
    mDriver.OnNextWindow(std::move(inScript));
    return Run(inLayout);
}

bool UITest::Run(std::string_view inLayout)
{
    std::stringstream script;
    EXPECT_TRUE(mDialog->GetScriptStream(inLayout, script));
    return mDialog->ParseLoomScript(script);
}

void UITest::Listen(std::initializer_list<const char*> inIDs)
{
    for (const char* id : inIDs)
    {
        // The nodes exist once the layout is built, so Listen belongs inside a script. The
        // listener joins those already there: a watched okButton still ends the dialog.
        mDialog->Get<UI_ControlView>(id).NotifyWhenChanged(
            [this](const UI_ControlMessage& inMessage) { mChanges.push_back(inMessage.GetControl().UI_GetNodeID()); });
    }
}

} // namespace Testing
