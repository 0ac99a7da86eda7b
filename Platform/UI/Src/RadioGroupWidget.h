#pragma once

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace velaui::detail {

/// A row of radio buttons, whose ids in the group are their positions.
class RadioGroupWidget final : public QWidget
{
public:
    RadioGroupWidget()
    {
        mRow->setContentsMargins({});
        mRow->setAlignment(Qt::AlignLeft);
    }

    void AddButton(const QString& inID, const QString& inText)
    {
        auto* button = new QRadioButton(inText);
        button->setObjectName(inID);
        mButtons->addButton(button, mRow->count());
        mRow->addWidget(button);
    }

    QHBoxLayout* const mRow = new QHBoxLayout(this);
    QButtonGroup* const mButtons = new QButtonGroup(this);
};

} // namespace velaui::detail
