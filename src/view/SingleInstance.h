#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace vadem::view {

// One program per user session (the user and the display): a second start asks the
// running one to bring its main window to the front instead of opening a second window
// on top of the first. Needs the application object.
class SingleInstance final : public QObject {
public:
    SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance() override;

    // False when the program already runs in this session; it has been asked to show.
    bool first() const { return first_; }
    // What the first start does when a later one asks (bring its window to the front).
    void onAsked(std::function<void()> show) { show_ = std::move(show); }

private:
    void answer();

    int listening_ = -1;
    bool first_ = true;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> show_;
};

}  // namespace vadem::view
