#pragma once

#include <QHash>
#include <QWidget>
#include <functional>
#include <unordered_map>

#include "ui/controls/Window.h"
#include "view/MirrorLineEdit.h"

class QComboBox;
class QLabel;
class QTextEdit;

namespace vadem::view {

class MirrorButton;
class MirrorListView;
class MirrorPanel;
class QtServices;

// The real window of a window model, built from the model's controls and their design
// alone, whichever window it is. It shows what the model holds, keeps in step through the
// model's observer, and hands every real user event to the model as the user's action.
// It decides nothing itself.
class WindowMirror final : public QWidget {
public:
    WindowMirror(ui::Window& model, QtServices& services, QWidget* parent = nullptr);
    ~WindowMirror() override;

    // Null once detached.
    ui::Window* model() const { return model_; }
    QWidget* widgetFor(const ui::Control* control) const;
    QWidget* widgetFor(std::string_view fullName) const;

    // Lets go of the model before it goes: no further calls into it.
    void detach();

    // Applies what waits for the end of a user action: list and combo box contents (one
    // reset per list, whatever number of entries the handlers added) and focus moves.
    void flush();

    // The user closes the window (the model is not unloaded by the mirror).
    std::function<void()> onUserClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Item {
        ui::Control* control = nullptr;
        QWidget* widget = nullptr;
        MirrorLineEdit* edit = nullptr;
        QTextEdit* area = nullptr;
        MirrorListView* list = nullptr;
        QComboBox* combo = nullptr;
        QLabel* label = nullptr;
        MirrorButton* button = nullptr;
        MirrorPanel* panel = nullptr;
        bool contentPending = false;  // entries or selection changed since the last flush
        bool clickPending = false;    // a label or panel pressed, awaiting its release
    };

    void build();
    QWidget* create(Item& item, QWidget* parent);
    QWidget* createTextBox(Item& item, QWidget* parent);
    QWidget* createComboBox(Item& item, QWidget* parent);
    template <class Box>
    EditTarget editTarget(Box& box);
    void applyAll(Item& item);
    void apply(Item& item, ui::Prop prop);
    void applyText(Item& item);
    void applyColors(Item& item);
    void applyFont(Item& item);
    void applyContent(Item& item);
    void onModelChanged(ui::Control* control, ui::Prop prop);
    void scheduleFlush();
    // Runs a user action on the model, then brings the window up to date.
    void run(const std::function<void()>& action);
    Item* itemFor(QObject* object);
    bool mouseEvent(Item& item, QEvent* event);

    ui::Window* model_;
    QtServices& services_;
    std::unordered_map<const ui::Control*, Item> items_;
    QHash<QObject*, ui::Control*> byObject_;
    ui::Control* pendingFocus_ = nullptr;
    bool flushScheduled_ = false;
    bool applying_ = false;  // widgets being set for the model: their signals are no input
};

}  // namespace vadem::view
