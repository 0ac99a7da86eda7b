// Each layout's two copies: the Loom one and the older dialect's, which the host chooses between.

#include "UITest.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <typeinfo>

namespace Testing {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using velaloomfactory::LayoutDialect;
using velaloomfactory::UI_LoomViewBase;
using velaui::ui::NodeMap;
using velaui::ui::UI_NodeBuilder;

// Each name needs a copy in both dialects, since the comparison opens it once in each.
const char* const kLayouts[] = {"KestrelSetup", "KestrelSetupLarge", "KestrelSetupWhiteBalance"};

/// A line for each widget of the window, in the order of the tree: what a user can tell apart, and the class of the
/// layout's node of its id.
void Describe(const QWidget& inWidget, const QWidget& inWindow, const BareDialog& inDialog,
              std::vector<std::string>& ioLines)
{
    // Relative to the window, so that where the window opens does not matter.
    const QRect place(inWidget.mapTo(&inWindow, QPoint()), inWidget.size());
    // Text and tip go in last and in one call, so a percent sign with digits inside a text is not
    // taken for a place still to be filled.
    QString line = QString("%1 '%2' %3,%4 %5x%6 visible %7 filled %8 text '%9' tip '%10'")
                       .arg(inWidget.metaObject()->className(), inWidget.objectName())
                       .arg(place.left())
                       .arg(place.top())
                       .arg(place.width())
                       .arg(place.height())
                       .arg(inWidget.isVisibleTo(&inWindow))
                       .arg(inWidget.autoFillBackground())
                       .arg(inWidget.property("text").toString(), inWidget.toolTip());
    if (const auto* popup = dynamic_cast<const QComboBox*>(&inWidget))
    {
        for (int i = 0; i < popup->count(); ++i)
            line += " item '" + popup->itemText(i) + "'";
        line += QString(" chosen %1").arg(popup->currentIndex());
    }
    if (const auto* slider = dynamic_cast<const QAbstractSlider*>(&inWidget))
        line += QString(" range %1 to %2 at %3").arg(slider->minimum()).arg(slider->maximum()).arg(slider->value());
    if (const auto* button = dynamic_cast<const QAbstractButton*>(&inWidget))
        line += QString(" checked %1").arg(button->isChecked());
    if (const auto* button = dynamic_cast<const QPushButton*>(&inWidget))
        line += QString(" default %1").arg(button->isDefault());
    // A widget whose name belongs to no layout node gets no such suffix. Dereferencing the pointer
    // makes typeid give the node's most derived class.
    if (const velaui::ui::UI_NodePtr node = inDialog.GetUINodePtr(inWidget.objectName().toStdString()))
        line += QString(" node ") + typeid(*node).name();
    ioLines.push_back(line.toStdString());

    // Recurses parent first, so a changed order of siblings shows up in the comparison.
    for (const QWidget* child : inWidget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        Describe(*child, inWindow, inDialog, ioLines);
}

// Opens a layout in a chosen dialect and keeps what it looked like, so two openings can be
// compared after both windows are gone.
class LayoutCopies : public UITest
{
protected:
    // The dialect is set on the class, not on a dialog, so it would carry over into later tests.
    // The destructor runs even when an assertion ends the test early.
    ~LayoutCopies() override { UI_LoomViewBase::SetLayoutDialect(LayoutDialect::Loom); }

    struct Seen
    {
        std::string mScript;
        std::vector<std::string> mViews;
        Screenshot mPicture;
    };

    /// Opens the layout from the copy in that dialect.
    Seen Open(const char* inLayout, LayoutDialect inDialect)
    {
        // Has to precede GetScriptStream, which picks the copy by this setting.
        UI_LoomViewBase::SetLayoutDialect(inDialect);
        mDialog = std::make_shared<BareDialog>();
        Seen seen;
        std::stringstream script;
        EXPECT_TRUE(mDialog->GetScriptStream(inLayout, script));
        seen.mScript = script.str();
        Show(
            [&](UIWindow& ioWindow) {
                // Show runs this while the dialog is modal, so the active modal widget is its
                // window.
                const QWidget& window = *QApplication::activeModalWidget();
                seen.mViews.push_back(window.windowTitle().toStdString());
                Describe(window, window, *mDialog, seen.mViews);
                seen.mPicture = ioWindow.Grab();
                EXPECT_THAT(ioWindow.FindLayoutFaults(), IsEmpty());
            },
            inLayout);
        return seen;
    }
};

TEST_F(LayoutCopies, BothCopiesOfEachLayoutMakeTheSameWindow)
{
    for (const char* layout : kLayouts)
    {
        SCOPED_TRACE(layout);
        const Seen loom = Open(layout, LayoutDialect::Loom);
        const Seen sprig = Open(layout, LayoutDialect::Sprig);

        // Proves that two different copies were read; the same copy opened twice would match
        // itself.
        EXPECT_THAT(loom.mScript, HasSubstr("<prop.map version='4'>"));
        EXPECT_THAT(sprig.mScript, HasSubstr("<sprig version='1'>"));
        EXPECT_THAT(loom.mViews, Contains(HasSubstr("'cancelButton'")));
        EXPECT_EQ(sprig.mViews, loom.mViews);
        EXPECT_TRUE(sprig.mPicture == loom.mPicture);
    }
}

TEST_F(LayoutCopies, ADamagedOlderCopyIsAnError)
{
    UI_LoomViewBase::SetLayoutDialect(LayoutDialect::Sprig);
    std::stringstream script;
    ASSERT_TRUE(mDialog->GetScriptStream("KestrelSetupWhiteBalance", script));
    const std::string whole = script.str();
    // Changes the first match. If the text is not found, find gives npos and replace throws
    // std::out_of_range, so an undamaged copy cannot slip through as a case.
    const auto replaced = [&](std::string_view inOld, std::string_view inNew) {
        return std::string(whole).replace(whole.find(inOld), inOld.size(), inNew);
    };

    // In turn: text cut in half, an unknown element, a coordinate that is no number, an unknown
    // attribute and a root with nothing in it.
    for (const std::string& damaged :
         {whole.substr(0, whole.size() / 2), replaced("<slider", "<knob"), replaced("left=\"10\"", "left=\"x\""),
          replaced("top=\"0\"", "uppermost=\"0\""), std::string("<sprig version='1'></sprig>")})
    {
        NodeMap nodes;
        EXPECT_THROW(UI_NodeBuilder(damaged).Build(nodes), velacore::config::vela_exception);
        // Build must leave no ids behind when it throws, since the map holds plain pointers to
        // nodes that would be gone.
        EXPECT_THAT(nodes, IsEmpty());
    }
}

} // namespace
} // namespace Testing
