/*
 * Keeps the registered windows as name and pointer entries in the order they came, along with the
 * names asked to stay on top and the acting window. Views add and remove their windows, the
 * services find them by name, and after each user action every window is flushed. The registry
 * also decides when a yield should handle events.
 */
#include "platform/WindowRegistry.h"

#include <algorithm>
#include <utility>

namespace vadem::platform {

void WindowRegistry::add(ShownWindow& window) {
    const std::string& name = window.windowName();
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [&](const Entry& e) { return e.name == name; });
    // A window whose name is already known replaces the old pointer and keeps its place in the
    // list.
    if (it != windows_.end())
        it->window = &window;
    else
        windows_.push_back({name, &window});
    // A top-most request made before this window existed takes effect here.
    if (topMost_.count(name)) window.setTopMost();
}

void WindowRegistry::remove(ShownWindow& window) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [&](const Entry& e) { return e.window == &window; });
    if (it == windows_.end()) return;
    topMost_.erase(it->name);
    windows_.erase(it);
    if (acting_ == &window) acting_ = nullptr;
}

ShownWindow* WindowRegistry::find(std::string_view name) const {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [&](const Entry& e) { return e.name == name; });
    return it == windows_.end() ? nullptr : it->window;
}

std::vector<ShownWindow*> WindowRegistry::all() const {
    std::vector<ShownWindow*> all;
    for (const Entry& e : windows_)
        all.push_back(e.window);
    return all;
}

void WindowRegistry::flushAll() {
    // The names are copied first because a flush may add or remove entries, which would leave a
    // loop over `windows_` with invalid iterators.
    std::vector<std::string> names;
    for (const Entry& e : windows_)
        names.push_back(e.name);
    for (const std::string& name : names) {
        if (ShownWindow* w = find(name)) w->flush();
    }
}

void WindowRegistry::runUserAction(ShownWindow& window, const std::function<void()>& action) {
    // The previous acting window is saved, so a nested action hands the role back when it ends.
    ShownWindow* before = std::exchange(acting_, &window);
    action();
    // Either window may have gone with the action (closed by it).
    const bool beforeStays = std::any_of(windows_.begin(), windows_.end(),
                                         [&](const Entry& e) { return e.window == before; });
    // The previous window is restored only if it is still registered, so `acting_` never keeps a
    // pointer to a removed window.
    acting_ = beforeStays ? before : nullptr;
    flushAll();
}

void WindowRegistry::placeTopMost(std::string_view name) {
    topMost_.emplace(name);
    if (ShownWindow* w = find(name)) w->setTopMost();
}

bool WindowRegistry::isTopMost(std::string_view name) const {
    const ShownWindow* w = find(name);
    return w && w->isTopMost();
}

bool WindowRegistry::yieldDue() const {
    // `lastEvents_` starts at the clock's epoch, so before any `yielded()` call a yield normally
    // counts as due.
    return std::chrono::steady_clock::now() - lastEvents_ >= kYieldInterval;
}

}  // namespace vadem::platform
