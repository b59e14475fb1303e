/*
 * Drives the program from a text script, one command per line, as a user would, through scripted
 * services. run(istream) starts the program and then, for each line, calls parseLine() to turn it
 * into a Command and execute() to run it. execute() then moves the active window to any window the
 * command opened. run(Command) dispatches on the verb. Some verbs only store the answer the
 * services give when the program later asks, and others resolve a control by its name in one of
 * the five windows and act on it. print() writes "NAME = VALUE" lines to the output stream, with
 * each value in JSON form.
 */
#include "ScriptRunner.h"

#include <charconv>
#include <istream>
#include <ostream>

#include "Json.h"
#include "base/Paths.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/TextEditing.h"

namespace vadem::script {
namespace {

using Verb = Command::Verb;

// A script line's first word and its verb; the match is exact and case-sensitive.
struct VerbName {
    std::string_view name;
    Verb verb;
};
constexpr VerbName kVerbs[] = {
    {"type", Verb::Type},
    {"backspace", Verb::Backspace},
    {"clear", Verb::Clear},
    {"paste", Verb::Paste},
    {"click", Verb::Click},
    {"focus", Verb::Focus},
    {"pick", Verb::Pick},
    {"select", Verb::Select},
    {"mousemove", Verb::MouseMove},
    {"mousedown", Verb::MouseDown},
    {"mouseup", Verb::MouseUp},
    {"key", Verb::Key},
    {"close", Verb::Close},
    {"print", Verb::Print},
    {"menu", Verb::Menu},
    {"file", Verb::File},
    {"drop", Verb::Drop},
    {"answer", Verb::Answer},
    {"deleteword", Verb::DeleteWord},
    {"layoutswitch", Verb::LayoutSwitch},
};

// A '\r' is dropped only at the end, so lines saved with CRLF endings parse like LF ones.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the word before the first space or tab and leaves `rest` trimmed; for "click  Go  "
// it returns "click" and leaves "Go". When `rest` is empty, the word is empty too.
std::string_view nextToken(std::string_view& rest) {
    rest = trim(rest);
    std::size_t end = rest.find_first_of(" \t");
    std::string_view tok = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : trim(rest.substr(end));
    return tok;
}

// A colour as "[r, g, b]", or null when the look sets none.
std::string rgbJson(const std::optional<ui::Rgb>& c) {
    if (!c) return "null";
    return "[" + std::to_string(c->r) + ", " + std::to_string(c->g) + ", " + std::to_string(c->b) +
           "]";
}

}  // namespace

// Reads a chord such as "Ctrl+Shift+Tab". Each part before the last '+' must be Shift, Ctrl or
// Alt, each given at most once, and the last part is the key. A single printable ASCII character
// is a Character key, with letters lowered, so "Ctrl+A" and "Ctrl+a" are the same chord. An empty
// part fails, so '+' cannot itself be the key, and spaces around '+' make the part unknown.
std::optional<ui::KeyPress> parseKey(std::string_view name) {
    struct Named {
        std::string_view name;
        ui::Key key;
    };
    static constexpr Named kKeys[] = {
        {"Tab", ui::Key::Tab},
        {"Up", ui::Key::Up},
        {"Down", ui::Key::Down},
        {"PageUp", ui::Key::PageUp},
        {"PageDown", ui::Key::PageDown},
        {"Home", ui::Key::Home},
        {"End", ui::Key::End},
        {"Enter", ui::Key::Enter},
        {"Space", ui::Key::Space},
        {"Esc", ui::Key::Esc},
        {"F3", ui::Key::F3},
    };
    ui::KeyPress k;
    bool haveKey = false;
    while (!name.empty()) {
        const std::size_t plus = name.find('+');
        const std::string_view part = name.substr(0, plus);
        name = plus == std::string_view::npos ? std::string_view() : name.substr(plus + 1);
        // An empty part, as in "Ctrl++" or a leading '+', fails here.
        if (haveKey || part.empty()) return std::nullopt;  // the key comes last
        const bool last = plus == std::string_view::npos;
        if (part == "Shift" || part == "Ctrl" || part == "Alt") {
            bool& held = part == "Shift" ? k.shift : part == "Ctrl" ? k.ctrl : k.alt;
            // The same modifier given twice fails.
            if (held) return std::nullopt;
            if (last) {
                // A modifier pressed while the others are held: the chord ends with it.
                k.key = part == "Shift"  ? ui::Key::Shift
                        : part == "Ctrl" ? ui::Key::Ctrl
                                         : ui::Key::Alt;
                haveKey = true;
            } else {
                held = true;
            }
            continue;
        }
        bool found = false;
        for (const Named& n : kKeys) {
            if (n.name == part) {
                k.key = n.key;
                found = true;
            }
        }
        // Only ASCII 0x21 to 0x7E; space has its own name, Space.
        if (!found && part.size() == 1 && part[0] > ' ' && part[0] < 0x7f) {
            k.key = ui::Key::Character;
            char c = part[0];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            k.character = std::string(1, c);
            found = true;
        }
        if (!found) return std::nullopt;
        haveKey = true;
    }
    // An empty name, or one ending in '+' such as "Ctrl+", gives no key.
    if (!haveKey) return std::nullopt;
    return k;
}

// A blank line or one starting with '#' gives an empty optional; a malformed line gives an error.
// "key" takes the rest of the line as a chord. "file" and "drop" take one JSON string. "answer",
// "layoutswitch" and "deleteword" take one of two words. "print" takes focus, layout, clipboard or
// CONTROL.PROP. The other verbs take a control name and, for some, one argument.
Result<std::optional<Command>> parseLine(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() == '#') return std::nullopt;
    std::string_view rest = line;
    std::string_view word = nextToken(rest);
    Command c;
    bool known = false;
    for (const auto& v : kVerbs) {
        if (v.name == word) {
            c.verb = v.verb;
            known = true;
        }
    }
    if (!known) {
        return fail("unknown command '" + std::string(word) + "'");
    }
    // The whole rest of the line, unsplit, is the chord.
    if (c.verb == Verb::Key) {
        auto key = parseKey(rest);
        if (!key) {
            return fail("unknown key '" + std::string(rest) + "'");
        }
        c.key = std::move(*key);
        return c;
    }
    if (c.verb == Verb::File || c.verb == Verb::Drop) {
        std::size_t used = 0;
        auto text = json::parseString(rest, used);
        // `used` is the literal's length; only spaces or tabs may follow it.
        if (!text || !trim(rest.substr(used)).empty()) return fail("expected one JSON string");
        c.text = std::move(*text);
        return c;
    }
    if (c.verb == Verb::Answer) {
        if (rest != "yes" && rest != "no") return fail("answer is yes or no");
        c.text = std::string(rest);
        return c;
    }
    if (c.verb == Verb::LayoutSwitch) {
        if (rest != "system" && rest != "program") return fail("layoutswitch is system or program");
        c.text = std::string(rest);
        return c;
    }
    // The control is the next word, so a control name holds no spaces.
    std::string_view target = nextToken(rest);
    if (target.empty()) {
        return fail("a control is missing");
    }
    if (c.verb == Verb::Print) {
        if (!rest.empty()) {
            return fail("print takes one CONTROL.PROP");
        }
        if (target == "focus" || target == "layout" || target == "clipboard") {
            c.target = std::string(target);
            return c;
        }
        // The split is at the last dot, so "FormMapping.Save.enabled" gives target
        // "FormMapping.Save" and prop "enabled"; the window prefix stays in the target for
        // resolve(). A dot at either end is refused.
        std::size_t dot = target.rfind('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size()) {
            return fail("print needs CONTROL.PROP");
        }
        c.target = std::string(target.substr(0, dot));
        c.prop = std::string(target.substr(dot + 1));
        return c;
    }
    c.target = std::string(target);
    switch (c.verb) {
        case Verb::Type:
        case Verb::Paste:
        case Verb::Pick:
        case Verb::Menu: {
            std::size_t used = 0;
            auto text = json::parseString(rest, used);
            if (!text || !trim(rest.substr(used)).empty()) {
                return fail("expected one JSON string");
            }
            c.text = std::move(*text);
            return c;
        }
        case Verb::DeleteWord:
            if (rest != "before" && rest != "after") return fail("deleteword is before or after");
            c.text = std::string(rest);
            return c;
        case Verb::Backspace:
        case Verb::Select: {
            // The whole rest must be the number: "+3" and "3x" fail in from_chars, and "-1" is
            // read but refused.
            auto res = std::from_chars(rest.data(), rest.data() + rest.size(), c.number);
            if (rest.empty() || res.ec != std::errc() || res.ptr != rest.data() + rest.size() ||
                c.number < 0) {
                return fail("expected a number");
            }
            return c;
        }
        default:
            // Verbs that take only a control (click, focus, clear, close, the mouse verbs) accept
            // nothing after it.
            if (!rest.empty()) {
                return fail("unexpected text after the control");
            }
            return c;
    }
}

// Message boxes the program shows are written to the output as msgbox = "text" lines, in order
// with print's lines.
ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err)
    : out_(out), err_(err), program_(services_) {
    services_.onMessageBox = [this](const std::string& text) {
        out_ << "msgbox = " << json::quote(text) << '\n';
    };
}

// The name's window prefix picks the window, and the rest is looked up there. "FormMapping.Save"
// looks for "Save" in the mapping window. A name with no known prefix, or with FormVadem717., is
// looked up in the main window. A prefix naming a window that is not open is an error rather than
// a fall back to the main window.
Result<ui::Control*> ScriptRunner::resolve(const std::string& name) {
    constexpr std::string_view kCampaign = "FormScriptAsks.";
    constexpr std::string_view kUpdate = "FormUpdate.";
    constexpr std::string_view kMapping = "FormMapping.";
    constexpr std::string_view kRefusal = "FormRefusal.";
    constexpr std::string_view kMain = "FormVadem717.";
    ui::Window* window = &program_.mainWindow();
    std::string_view local = name;
    if (local.starts_with(kCampaign)) {
        window = program_.campaignWindow();
        local.remove_prefix(kCampaign.size());
        if (!window) return fail("FormScriptAsks is not open");
    } else if (local.starts_with(kUpdate)) {
        window = program_.updateWindow();
        local.remove_prefix(kUpdate.size());
        if (!window) return fail("FormUpdate is not open");
    } else if (local.starts_with(kMapping)) {
        window = program_.mappingWindow();
        local.remove_prefix(kMapping.size());
        if (!window) return fail("FormMapping is not open");
    } else if (local.starts_with(kRefusal)) {
        window = program_.refusalWindow();
        local.remove_prefix(kRefusal.size());
        if (!window) return fail("FormRefusal is not open");
    } else if (local.starts_with(kMain)) {
        local.remove_prefix(kMain.size());
    }
    ui::Control* c = window->find(local);
    if (!c) return fail("unknown control '" + name + "'");
    return c;
}

// active_ counts only while it equals one of the four other windows as the program reports them
// now; otherwise, including when it is null, keys go to the main window.
ui::Window& ScriptRunner::activeWindow() {
    if (active_ && (active_ == program_.campaignWindow() || active_ == program_.updateWindow() ||
                    active_ == program_.mappingWindow() || active_ == program_.refusalWindow()))
        return *active_;
    return program_.mainWindow();
}

// The windows are compared before and after the command, so a window that appears or is replaced
// becomes active. The assignments run campaign, mapping, update, refusal, and the last one wins,
// so when several open in one command the refusal window comes first.
Result<void> ScriptRunner::execute(const Command& c) {
    // A window that opens comes to the front; a closed one hands over to the main window.
    ui::Window* campaignBefore = program_.campaignWindow();
    ui::Window* updateBefore = program_.updateWindow();
    ui::Window* mappingBefore = program_.mappingWindow();
    ui::Window* refusalBefore = program_.refusalWindow();
    Result<void> done = run(c);
    ui::Window* campaignAfter = program_.campaignWindow();
    ui::Window* updateAfter = program_.updateWindow();
    ui::Window* mappingAfter = program_.mappingWindow();
    if (campaignAfter && campaignAfter != campaignBefore) active_ = campaignAfter;
    if (mappingAfter && mappingAfter != mappingBefore) active_ = mappingAfter;
    if (updateAfter && updateAfter != updateBefore) active_ = updateAfter;
    ui::Window* refusalAfter = program_.refusalWindow();
    if (refusalAfter && refusalAfter != refusalBefore) active_ = refusalAfter;
    // If no mapping window is open, this is the update window or null, and activeWindow() then
    // falls back to the main window.
    if (refusalBefore && !refusalAfter && active_ == refusalBefore) {
        // Closed: the keys go back to the step it was shown over, if one stays open.
        active_ = program_.mappingWindow() ? static_cast<ui::Window*>(program_.mappingWindow())
                                           : program_.updateWindow();
    }
    return done;
}

// The key goes to the active window. The close handler captures a local by reference, so it is
// cleared again before the local goes out of scope. Only the campaign window is closed on such a
// request; a request from another window has no effect here.
void ScriptRunner::key(const ui::KeyPress& press) {
    ui::Window& window = activeWindow();
    // A window that asks to be closed (Esc on the campaign's menu) is closed once the key is
    // handled, as the views do.
    bool closeAsked = false;
    window.onCloseAsked = [&closeAsked] { closeAsked = true; };
    window.userKey(press);
    window.onCloseAsked = nullptr;
    if (closeAsked && &window == program_.campaignWindow()) {
        program_.closeCampaign();
        active_ = nullptr;
    }
}

// "file", "answer" and "layoutswitch" only store the reply the scripted services give when the
// program next asks, and do nothing at once. "drop" hands the path to the program immediately.
Result<void> ScriptRunner::run(const Command& c) {
    if (c.verb == Verb::Print) return print(c);
    if (c.verb == Verb::File) {
        services_.chosenFile = c.text;
        return {};
    }
    if (c.verb == Verb::Drop) {
        program_.takeRegisterFile(pathFromUtf8(c.text));
        return {};
    }
    if (c.verb == Verb::Answer) {
        services_.answerYes = c.text == "yes";
        return {};
    }
    if (c.verb == Verb::LayoutSwitch) {
        services_.systemSwitches = c.text == "system";
        return {};
    }
    if (c.verb == Verb::Key) {
        key(c.key);
        return {};
    }
    if (c.verb == Verb::Close) {
        if (c.target != "FormScriptAsks") return fail("only FormScriptAsks can be closed");
        program_.closeCampaign();
        active_ = nullptr;
        return {};
    }
    // mousemove on a bare window name moves over the window itself rather than a control, and
    // makes that window active.
    if (c.verb == Verb::MouseMove && (c.target == "FormVadem717" || c.target == "FormScriptAsks")) {
        ui::Window* w = c.target == "FormVadem717"
                            ? static_cast<ui::Window*>(&program_.mainWindow())
                            : static_cast<ui::Window*>(program_.campaignWindow());
        if (!w) return fail("FormScriptAsks is not open");
        active_ = w;
        w->userMouseMove();
        return {};
    }
    Result<ui::Control*> resolved = resolve(c.target);
    if (!resolved) return resolved.error();
    ui::Control* ctl = *resolved;
    // Acting on a control makes its window active, so later key commands go there.
    active_ = &ctl->window();
    auto* editing = dynamic_cast<ui::TextEditing*>(ctl);
    auto* combo = dynamic_cast<ui::ComboBox*>(ctl);
    auto* list = dynamic_cast<ui::ListBox*>(ctl);
    switch (c.verb) {
        case Verb::Type:
        case Verb::Backspace:
        case Verb::Clear:
        case Verb::Paste:
        case Verb::DeleteWord:
            // The control must support text editing; a combo box qualifies only in its editable
            // style.
            if (!editing || (combo && combo->style() != ui::ComboBox::Style::Editable))
                return fail("'" + c.target + "' takes no typing");
            // The caret stays where the user's last edit left it: typing goes on there.
            if (c.verb == Verb::Type) editing->userType(c.text);
            if (c.verb == Verb::Backspace) editing->userBackspace(c.number);
            if (c.verb == Verb::Clear) editing->userReplace("");
            if (c.verb == Verb::Paste) editing->userReplace(c.text);  // select all and paste
            if (c.verb == Verb::DeleteWord && c.text == "before") editing->userDeleteWordBefore();
            if (c.verb == Verb::DeleteWord && c.text == "after") editing->userDeleteWordAfter();
            return {};
        case Verb::Click:
            ctl->userClick();
            return {};
        case Verb::Focus:
            ctl->window().setFocus(ctl);
            return {};
        case Verb::MouseMove:
            ctl->userMouseMove();
            return {};
        case Verb::MouseDown:
            ctl->userMouseDown();
            return {};
        case Verb::MouseUp:
            ctl->userMouseUp();
            return {};
        // An entry is matched by exact text, and the first match is picked. A combo box is tried
        // before a list box.
        case Verb::Pick:
            if (combo) {
                for (int i = 0; i < combo->count(); ++i) {
                    if (combo->items()[static_cast<std::size_t>(i)] == c.text) {
                        combo->userPick(i);
                        return {};
                    }
                }
                return fail("'" + c.target + "' has no entry " + json::quote(c.text));
            }
            if (list) {
                for (int i = 0; i < list->count(); ++i) {
                    if (list->text(i) == c.text) {
                        list->userSelect(i);
                        return {};
                    }
                }
                return fail("'" + c.target + "' has no entry " + json::quote(c.text));
            }
            return fail("'" + c.target + "' has no entries to pick");
        case Verb::Select:
            if (!list) return fail("'" + c.target + "' is not a list box");
            // Indices count from 0; negative ones were refused by parseLine, and one past the last
            // entry fails here.
            if (c.number >= list->count())
                return fail("'" + c.target + "' has no entry " + std::to_string(c.number));
            list->userSelect(c.number);
            return {};
        case Verb::Menu: {
            // An entry by its label, without the shortcut shown after a tab; a disabled
            // one does nothing, as a click on it does.
            std::vector<ui::MenuEntry> entries;
            // A control without a contextMenu function has no entries, so any menu command on it
            // fails.
            if (ctl->contextMenu) entries = ctl->contextMenu();
            for (const ui::MenuEntry& e : entries) {
                // The first entry whose label matches is the one used. A disabled entry still
                // returns success.
                if (e.label.substr(0, e.label.find('\t')) != c.text) continue;
                if (e.enabled && e.choose) e.choose();
                return {};
            }
            return fail("'" + c.target + "' has no menu entry " + json::quote(c.text));
        }
        default:
            return fail("unhandled command");
    }
}

// Values are JSON: quoted strings, numbers, true or false, and arrays or null for colours and
// items.
Result<void> ScriptRunner::print(const Command& c) {
    auto line = [&](const std::string& value) {
        std::string name = c.prop.empty() ? c.target : c.target + "." + c.prop;
        out_ << name << " = " << value << '\n';
    };
    // The focused control of the active window, named with its window as prefix except in the main
    // window; an empty string when nothing has focus.
    if (c.target == "focus") {
        ui::Window* w = &activeWindow();
        ui::Control* f = w->focus();
        std::string name = f ? f->fullName() : "";
        if (f && w != &program_.mainWindow()) name = w->name() + "." + name;
        line(json::quote(name));
        return {};
    }
    if (c.target == "layout") {
        line(json::quote(services_.activeKeyboardLayout()));
        return {};
    }
    if (c.target == "clipboard") {
        line(json::quote(services_.clipboard));
        return {};
    }
    if (c.target == "FormScriptAsks" || c.target == "FormVadem717" || c.target == "FormUpdate" ||
        c.target == "FormMapping" || c.target == "FormRefusal") {
        bool isCampaign = c.target == "FormScriptAsks";
        ui::Window* w =
            isCampaign                  ? static_cast<ui::Window*>(program_.campaignWindow())
            : c.target == "FormUpdate"  ? static_cast<ui::Window*>(program_.updateWindow())
            : c.target == "FormMapping" ? static_cast<ui::Window*>(program_.mappingWindow())
            : c.target == "FormRefusal" ? static_cast<ui::Window*>(program_.refusalWindow())
                                        : &program_.mainWindow();
        // "open" can be asked of a window that is closed; every other window property fails on a
        // closed window.
        if (c.prop == "open") {
            line(w ? "true" : "false");
            return {};
        }
        // The loop looks for any recorded call naming FormScriptAsks.
        if (isCampaign && c.prop == "topmost") {
            // Placed top-most at its last Load, and still open.
            bool placed = false;
            for (const auto& n : services_.topMostCalls)
                placed = placed || n == "FormScriptAsks";
            line(w && placed ? "true" : "false");
            return {};
        }
        if (!w) return fail(c.target + " is not open");
        if (c.prop == "caption") {
            line(json::quote(w->caption()));
            return {};
        }
        if (c.prop == "width") {
            line(std::to_string(w->frame().clientWidth));
            return {};
        }
        if (c.prop == "height") {
            line(std::to_string(w->frame().clientHeight));
            return {};
        }
        if (c.prop == "backcolor") {
            line(rgbJson(w->frame().look.back));
            return {};
        }
        return fail("unknown property '" + c.prop + "' of a window");
    }
    Result<ui::Control*> resolved = resolve(c.target);
    if (!resolved) return resolved.error();
    ui::Control* ctl = *resolved;
    auto* combo = dynamic_cast<ui::ComboBox*>(ctl);
    auto* list = dynamic_cast<ui::ListBox*>(ctl);
    const std::string& p = c.prop;
    // "text" is given only for text boxes and combo boxes, and "caption" only for labels and
    // buttons; any other pairing ends at the unknown-property error.
    bool hasText = ctl->kind() == ui::ControlKind::TextBox || combo;
    bool hasCaption =
        ctl->kind() == ui::ControlKind::Label || ctl->kind() == ui::ControlKind::Button;
    if ((p == "text" && hasText) || (p == "caption" && hasCaption)) {
        line(json::quote(ctl->text()));
    } else if (p == "items" && (list || combo)) {
        std::string v = "[";
        // Entries as a JSON array, such as ["a", "b"], from whichever of list and combo the
        // control is.
        int n = list ? list->count() : combo->count();
        for (int i = 0; i < n; ++i) {
            if (i) v += ", ";
            v += json::quote(list ? std::string(list->text(i))
                                  : combo->items()[static_cast<std::size_t>(i)]);
        }
        line(v + "]");
    } else if (p == "count" && (list || combo)) {
        line(std::to_string(list ? list->count() : combo->count()));
    } else if (p == "selected" && (list || combo)) {
        line(std::to_string(list ? list->selected() : combo->selected()));
    } else if (p == "color") {
        line(rgbJson(ctl->look().fore));
    } else if (p == "backcolor") {
        line(rgbJson(ctl->look().back));
    } else if (p == "fontsize") {
        line(json::number(ctl->fontSize()));
    } else if (p == "tooltip") {
        line(json::quote(ctl->toolTip()));
    } else if (p == "visible") {
        line(ctl->visible() ? "true" : "false");
    } else if (p == "enabled") {
        line(ctl->enabled() ? "true" : "false");
    } else if (p == "left") {
        line(std::to_string(ctl->left()));
    } else if (p == "top") {
        line(std::to_string(ctl->top()));
    } else if (p == "width") {
        line(std::to_string(ctl->width()));
    } else if (p == "height") {
        line(std::to_string(ctl->height()));
    } else {
        return fail("unknown property '" + p + "' of '" + c.target + "'");
    }
    return {};
}

// Returns 1 when the program fails to start. It returns 2 at the first line that fails to parse or
// run, reported with its line number counted from 1, blank and comment lines included. At the end
// of the script it returns 0. Output is flushed after each command that succeeds.
int ScriptRunner::run(std::istream& script, const std::filesystem::path& dataDir) {
    if (Result<void> started = program_.start(dataDir); !started) {
        err_ << started.error().message << '\n';
        return 1;
    }
    std::string raw;
    int lineNo = 0;
    while (std::getline(script, raw)) {
        ++lineNo;
        Result<std::optional<Command>> cmd = parseLine(raw);
        if (!cmd) {
            err_ << "line " << lineNo << ": " << cmd.error().message << '\n';
            return 2;
        }
        if (!*cmd) continue;  // blank or comment
        Result<void> done = execute(**cmd);
        if (!done) {
            err_ << "line " << lineNo << ": " << done.error().message << '\n';
            return 2;
        }
        out_.flush();
    }
    return 0;
}

}  // namespace vadem::script
