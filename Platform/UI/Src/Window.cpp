#include "Window.h"

#include "NodeInternals.h"
#include "SectionWidget.h"
#include "Style.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QWindow>

namespace velaui::detail {
namespace {

constexpr int kMarginAroundFocus = 24;

Window* sOutermost = nullptr;

/// Chains the widgets in the order of the tree, which is the order of reading; a section's header comes first.
void ChainFocus(QWidget& ioWidget, QWidget*& ioPrevious)
{
    if (ioWidget.focusPolicy() != Qt::NoFocus)
    {
        if (ioPrevious)
            QWidget::setTabOrder(ioPrevious, &ioWidget);
        ioPrevious = &ioWidget;
        return;
    }

    const auto* section = dynamic_cast<SectionWidget*>(&ioWidget);
    for (QWidget* child : section ? QWidgetList{section->mHeader, section->mBody}
                                  : ioWidget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ChainFocus(*child, ioPrevious);
}

} // namespace

Window::Window(loomcontracts::UI_LoomDialogBase& ioView, QWidget* inParent, KeyFunction inKeyFunction)
    : QDialog(inParent), mView(ioView), mKeyFunction(std::move(inKeyFunction))
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(GetSkinFont());
    NodeInternals::Attach(mView, *this);
    setWindowTitle(WidgetOf(mView).windowTitle());
    setFixedSize(WidgetOf(mView).size());
    if (!sOutermost)
        sOutermost = this;
}

Window::~Window()
{
    if (sOutermost == this)
        sOutermost = nullptr;
    mRouter.EndCapture();
    Guarded([this] { WidgetOf(mView).setParent(nullptr); });
}

Window::Response Window::Run()
{
    QWidget* previous = nullptr;
    ChainFocus(WidgetOf(mView), previous);
    if (!mResponse)
        exec();
    mRouter.EndCapture();
    return mResponse.value_or(Response::Cancel);
}

void Window::End(Response inResponse)
{
    if (mResponse)
        return;
    mResponse = inResponse;
    done(inResponse == Response::OK ? Accepted : Rejected);
}

ui::UI_Node* Window::GetOutermostView()
{
    return sOutermost ? &sOutermost->mView : nullptr;
}

void Window::showEvent(QShowEvent* inEvent)
{
    windowHandle()->installEventFilter(&mRouter);
    QDialog::showEvent(inEvent);
}

void Window::keyPressEvent(QKeyEvent* inEvent)
{
    // A key that is held down, after it has ended an entry or a capture, must not go on to end the dialog.
    if (inEvent->isAutoRepeat())
        return;

    bool taken = true;
    Guarded([&] { taken = mKeyFunction(ToKeyboardEvent(*inEvent)); });
    if (taken)
        return;

    if (inEvent->key() == Qt::Key_Return || inEvent->key() == Qt::Key_Enter)
        Click("okButton");
    else if (inEvent->key() == Qt::Key_Escape)
    {
        Click("cancelButton");
        End(Response::Cancel);
    }
}

bool Window::focusNextPrevChild(bool inNext)
{
    const bool moved = QDialog::focusNextPrevChild(inNext);
    for (QScrollArea* area : findChildren<QScrollArea*>())
        area->ensureWidgetVisible(focusWidget(), 0, kMarginAroundFocus);
    return moved;
}

void Window::Click(const char* inButtonID)
{
    if (auto* button = findChild<QAbstractButton*>(inButtonID))
        button->click();
}

} // namespace velaui::detail
