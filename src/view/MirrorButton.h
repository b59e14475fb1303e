#pragma once

#include <QPushButton>

namespace vadem::view {

// A command button whose caption wraps onto more lines when it is wider than the button,
// centred, in the direction of its own text, and narrowed where its box asks for it.
class MirrorButton final : public QPushButton {
public:
    explicit MirrorButton(QWidget* parent);

    // The caption drawn scaled across to `percent` of its width (see fittedToBox).
    void setStretch(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int stretch_ = 100;
};

}  // namespace vadem::view
