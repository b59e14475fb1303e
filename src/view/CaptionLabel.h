#pragma once

#include <QLabel>

namespace vadem::view {

// A label whose caption is drawn narrowed where its box asks for it (see fittedToBox and
// fittedLabel).
class CaptionLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // The caption drawn scaled across to `percent` of its width.
    void setStretch(int percent);
    int stretch() const { return stretch_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int stretch_ = 100;
};

}  // namespace vadem::view
