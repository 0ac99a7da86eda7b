#pragma once

#include "velaui/Node.h"

namespace velaloomfactory {
class UI_LoomViewBase;
}

namespace velaui::ui {

struct UI_DialogViewContainer
{
    enum class Response
    {
        Cancel = 0,
        OK = 1
    };
};

} // namespace velaui::ui

namespace velaui::loomcontracts {

/// The root of a layout, which fills its window. Return clicks its "okButton" and Escape its "cancelButton", whose
/// handlers end the dialog. Escape ends it in any case, and the close box ends it without a click; both with Cancel.
class UI_LoomDialogBase final : public ui::UI_SubView
{
public:
    using Response = ui::UI_DialogViewContainer::Response;
    /// Answers whether the dialog counts as accepted.
    using PostCloseCallback = std::function<bool(Response)>;

    /// Closes the window; the modal run is over when the calling handler has returned.
    void EndDialog(Response inResponse);
    /// Called once, after the window has closed.
    void SetPostCloseCallback(PostCloseCallback inCallback) { mPostCloseCallback = std::move(inCallback); }

private:
    friend velaloomfactory::UI_LoomViewBase;

    PostCloseCallback mPostCloseCallback;
};

} // namespace velaui::loomcontracts
