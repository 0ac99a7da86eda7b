#pragma once

#include <QAbstractButton>

namespace velaui::detail {

/// A header, checked while the section is open, over the top of a body that has the section's own coordinates.
class SectionWidget final : public QWidget
{
public:
    SectionWidget();

    QWidget* const mBody;
    QAbstractButton* const mHeader;

private:
    void paintEvent(QPaintEvent*) override;
};

} // namespace velaui::detail
