#pragma once

#include "InputRouter.h"

#include "velaui/DialogView.h"

#include <QDialog>

#include <optional>

namespace velaui::detail {

/// The modal window around a dialog view, which it borrows and gives back unharmed.
class Window final : public QDialog
{
public:
    using Response = loomcontracts::UI_LoomDialogBase::Response;
    /// Answers whether it took the key.
    using KeyFunction = std::function<bool(const ui::KeyboardEvent&)>;

    Window(loomcontracts::UI_LoomDialogBase& ioView, QWidget* inParent, KeyFunction inKeyFunction);
    ~Window() override;

    /// Shows the window until it is ended.
    Response Run();
    void End(Response inResponse);

    /// The view of the first of the windows that exist; null when there is none.
    static ui::UI_Node* GetOutermostView();

private:
    void showEvent(QShowEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;
    bool focusNextPrevChild(bool inNext) override;

    void Click(const char* inButtonID);

    loomcontracts::UI_LoomDialogBase& mView;
    KeyFunction mKeyFunction;
    InputRouter mRouter{*this};
    std::optional<Response> mResponse;
};

} // namespace velaui::detail
