/*
 * Stands in for the platform by storing each request in a public field or counter and answering
 * questions from preset fields, so a test sets the answers first and reads the records afterwards.
 */
#include "platform/RecordingServices.h"

#include <utility>

namespace vadem::platform {

void RecordingServices::activateKeyboardLayout(std::string_view layoutId) {
    // Any other id changes neither `layout` nor the history, so the current layout stays in force.
    if (layoutId != kEnglishLayout && layoutId != kArabicLayout) return;
    layout = std::string(layoutId);
    layoutHistory.push_back(layout);
}

void RecordingServices::placeTopMost(std::string_view windowName) {
    topMostCalls.emplace_back(windowName);
}

void RecordingServices::messageBox(std::string_view text) {
    messages.emplace_back(text);
    if (onMessageBox) onMessageBox(messages.back());
}

bool RecordingServices::askYesNo(std::string_view text) {
    messageBox(text);
    return answerYes;
}

Services::Answer RecordingServices::askYesNoCancel(std::string_view text) {
    messageBox(text);
    return answer3;
}

std::string RecordingServices::chooseFile(std::string_view title) {
    fileDialogs.emplace_back(title);
    // The preset path is handed over and emptied, so a second dialog returns empty, as a cancel.
    return std::exchange(chosenFile, std::string());
}

void RecordingServices::clearClipboard() {
    clipboard.clear();
    ++clipboardClears;
}

void RecordingServices::setClipboardText(std::string_view text) {
    clipboard = std::string(text);
}

void RecordingServices::yield() {
    ++yields;
    if (onYield) {
        // A hook that itself yields must not recurse without end.
        auto hook = std::move(onYield);
        // The hook is taken out while it runs, so a yield it makes only counts; it goes back
        // afterwards unless it installed a new hook.
        onYield = nullptr;
        hook();
        if (!onYield) onYield = std::move(hook);
    }
}

void RecordingServices::redrawNow(std::string_view) {
    ++redraws;
}

}  // namespace vadem::platform
