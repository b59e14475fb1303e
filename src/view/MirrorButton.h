#pragma once

#include <QPushButton>

namespace vadem::view {

// A command button whose caption wraps onto more lines when it is wider than the button,
// centred, in the direction of its own text.
class MirrorButton final : public QPushButton {
public:
    explicit MirrorButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vadem::view
