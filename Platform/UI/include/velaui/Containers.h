#pragma once

#include "velaui/Node.h"

namespace velaui::controls {

/// A group of controls that folds up to its header. Its local rectangle is the opened one, also while it is closed.
class UI_SectionView final : public ui::UI_Node
{
public:
    using Callback = std::function<void(UI_SectionView&)>;

    explicit UI_SectionView(float inHeaderHeight);

    bool GetOpened() const { return mOpened; }
    void SetOpened(bool inOpened);
    float GetHeaderHeight() const { return mHeaderHeight; }

    /// Called after each change, the program's too.
    void AddOpenedStateChangedCallback(Callback inCallback);

private:
    QWidget& GetChildArea() const override;
    void PlaceWidget() override;

    float mHeaderHeight;
    bool mOpened = true;
    std::vector<Callback> mCallbacks;
};

/// Scrolls its content view up and down, by its bar, by the wheel and after the keyboard focus.
class UI_ScrollView final : public ui::UI_Node
{
public:
    /// The content view becomes its child, and its size the first content rectangle.
    explicit UI_ScrollView(velacore::IntrusivePtr<ui::UI_SubView> inContentView);

    const velacore::IntrusivePtr<ui::UI_SubView>& GetContentView() const { return mContentView; }
    /// The part of the content that is in sight.
    RectT<float> GetViewableRectF() const;

    /// The extent to scroll over, from the next Update on.
    void SetContentRectF(const RectT<float>& inRect) { mContentRect = inRect; }
    /// Gives the content view the size of the content rectangle, with a small margin below.
    void Update();

private:
    QWidget& GetChildArea() const override;

    velacore::IntrusivePtr<ui::UI_SubView> mContentView;
    RectT<float> mContentRect;
};

} // namespace velaui::controls
