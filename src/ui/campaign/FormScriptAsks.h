#pragma once

#include "platform/Services.h"
#include "ui/controls/Window.h"

namespace vadem::ui {

// The campaign window: a reader of the campaign texts. A new one is made for each
// opening, so that every opening starts afresh.
class FormScriptAsks final : public Window {
public:
    explicit FormScriptAsks(platform::Services& services);

    // Runs when the window is created: top-most placement, then the banner, then the
    // Arabic input layout.
    void Load();

private:
    void buildDesign();

    platform::Services& services_;
};

}  // namespace vadem::ui
