#pragma once

#include <QFrame>
#include <string>

namespace vadem::view {

// A picture box: its back colour, and its picture drawn at the top-left corner at the
// picture's own size, as the platform draws a picture box's picture.
class MirrorPanel final : public QFrame {
public:
    MirrorPanel(std::string picture, QWidget* parent);
    // The window's scale: the picture shrinks with it.
    void setScale(double scale) { scale_ = scale; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string picture_;
    double scale_ = 1.0;
};

}  // namespace vadem::view
