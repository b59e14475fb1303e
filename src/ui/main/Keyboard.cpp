// The main window's own keys: the layout switch, the way from a search box into the
// result list and back, the alternatives shortcut, Esc on the panels and the company
// list, Alt+Down to the company list and the copy from the result list.
#include <utility>

#include "ui/main/FormVadem717.h"

namespace vadem::ui {

void FormVadem717::wireKeyboard() {
    onKey = [this](const KeyPress& key) { return onKeyPress(key); };
}

bool FormVadem717::onKeyPress(const KeyPress& key) {
    if (key.isLayoutSwitch()) return services_.switchLayoutForKey();
    const bool plain = !key.alt && !key.ctrl && !key.shift;
    if ((key.key == Key::F3 && plain) ||
        (key.key == Key::Character && key.alt && !key.ctrl && key.character == "b")) {
        if (isTabStop(Command4)) openAlternatives(true);
        // The keyboard goes on in the panel: its first form group is one key away.
        if (PPPPadil->visible()) setFocus(CMDBadil[0]);
        return true;
    }
    // Updating the register: no button on the designed form, keys only.
    if (key.key == Key::Character && key.ctrl && !key.alt) {
        const std::function<void()>* command = nullptr;
        if (key.character == "o" && !key.shift) command = &openRegisterFile;
        if (key.character == "z" && key.shift) command = &undoLastUpdate;
        if (key.character == "p" && !key.shift) command = &listChangedPrices;
        if (key.character == "i" && !key.shift) command = &aboutRegister;
        if (command) {
            if (*command) (*command)();
            return true;
        }
    }
    Control* f = focus();
    if (f == List1 && key.key == Key::Character && key.ctrl && !key.alt && !key.shift &&
        key.character == "c") {
        copySelectedResult();
        return true;
    }
    if (f == List2 && List2->visible() && key.key == Key::Esc && plain) {
        List2->setVisible(false);
        if (isTabStop(companyCameFrom_)) setFocus(companyCameFrom_);
        companyCameFrom_ = nullptr;
        return true;
    }
    // Esc closes the panel on top, as its cancel button does.
    if (key.key == Key::Esc && plain) {
        for (auto [panel, cancel] :
             {std::pair{PPPCounting, Command12}, std::pair{PPPPadil, Command2}}) {
            if (!panel->shown()) continue;
            cancel->onClick();
            return true;
        }
    }
    // Alt+Down opens the company list from the company box, as a drop-down opens.
    if (f == TextCoSearch && key.key == Key::Down && key.alt && !key.ctrl && !key.shift) {
        Label19->onClick();
        return true;
    }
    auto* box = dynamic_cast<TextBox*>(f);
    if (box && plain && (key.key == Key::Down || key.key == Key::PageDown) &&
        !box->options().multiLine && isTabStop(List1) && List1->count() > 0) {
        listCameFrom_ = box;
        setFocus(List1);
        List1->userSelect(0);
        return true;
    }
    if (f == List1 && plain && key.key == Key::Up && List1->selected() <= 0 &&
        isTabStop(listCameFrom_)) {
        setFocus(listCameFrom_);
        return true;
    }
    return false;
}

}  // namespace vadem::ui
