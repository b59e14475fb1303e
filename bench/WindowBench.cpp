// The real window, measured from a key event delivered to a real widget to the result
// list painted: typing into Text1, and picking the categories with the arrow keys in
// Combo1 ("All Drugs" lists about 12,000 entries; "Hospitals" lets the window handle
// input once per row). Prints percentiles, and beside "Hospitals" the cost of 13,000
// passes of the event loop with nothing pending, measured in the same run. Runs on data/
// of the working directory.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ui/program/Program.h"
#include "view/Fonts.h"
#include "view/ProgramWindows.h"
#include "view/QtServices.h"
#include "view/ViewStyle.h"

namespace {

class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

struct Stats {
    std::vector<double> ms;
    double median() {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    void print(const char* what, double target, const char* targetName) {
        std::sort(ms.begin(), ms.end());
        auto q = [&](double p) {
            return ms[static_cast<std::size_t>(
                std::llround(p * static_cast<double>(ms.size() - 1)))];
        };
        std::printf("%-44s n=%4zu  median %7.2f ms  p95 %7.2f ms  max %7.2f ms", what, ms.size(),
                    q(0.5), q(0.95), ms.back());
        if (targetName) std::printf("  (%s %.0f ms)", targetName, target);
        std::printf("\n");
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(new vadem::view::ViewStyle);
    vadem::view::installFontSubstitutions();
    vadem::view::QtServices services;
    vadem::ui::Program program(services);
    if (!program.start("data")) return 1;
    vadem::view::ProgramWindows windows(program, services);
    auto& mirror = windows.mainWindow();
    mirror.show();
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
    auto& model = program.mainWindow();
    model.Command7->userClick();  // the intro panel out of the way, as a user does first
    mirror.flush();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();

    auto* text1 = qobject_cast<QLineEdit*>(mirror.widgetFor("Text1"));
    auto* list = qobject_cast<QAbstractItemView*>(mirror.widgetFor("List1"));
    auto* combo1 = qobject_cast<QComboBox*>(mirror.widgetFor("Combo1"));
    if (!text1 || !list || !combo1) {
        std::fprintf(stderr, "bench_window: widgets not found\n");
        return 1;
    }
    PaintWatch watch;
    list->viewport()->installEventFilter(&watch);

    QElapsedTimer timer;
    // One key press and release to a widget; then the window handles what follows until
    // the list has been painted.
    auto press = [&](QWidget* w, int key, const QString& text) {
        watch.painted = false;
        timer.start();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &up);
        for (int i = 0; i < 200 && !watch.painted; ++i)
            QApplication::processEvents();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };

    Stats typing;
    text1->setFocus();
    const std::vector<std::string> words = {"am",    "amox", "tab", "cap", "ol",
                                            "pharm", "zqx",  "in",  "a b", "hospital"};
    for (int round = 0; round < 5; ++round) {
        for (const std::string& w : words) {
            for (char c : w) {
                typing.ms.push_back(press(text1, Qt::Key_unknown, QString(QChar::fromLatin1(c))));
            }
            for (std::size_t i = 0; i < w.size(); ++i)
                typing.ms.push_back(press(text1, Qt::Key_Backspace, {}));
        }
    }

    std::map<int, Stats> category;
    combo1->setFocus();
    for (int round = 0; round < 10; ++round) {
        // From nothing chosen: Down picks "Hospitals", then "All Drugs", then "Cancelled".
        for (int i = 0; i < 3; ++i) {
            double ms = press(combo1, Qt::Key_Down, {});
            category[combo1->currentIndex()].ms.push_back(ms);
        }
        for (int i = 0; i < 2; ++i) {
            double ms = press(combo1, Qt::Key_Up, {});
            category[combo1->currentIndex()].ms.push_back(ms);
        }
        press(combo1, Qt::Key_Up, {});
    }
    // The same-run reference of "Hospitals": 13,000 passes of the event loop with nothing
    // pending, what a yield per row would cost at the least.
    Stats idle;
    for (int round = 0; round < 11; ++round) {
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        timer.start();
        for (int i = 0; i < 13000; ++i)
            QApplication::processEvents();
        idle.ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("List1 holds %d entries after the last pick\n", model.List1->count());
    typing.print("keystroke in Text1 to painted list", 5, "p95 target");
    category[1].print("\"All Drugs\" (about 12,000 entries)", 5, "p95 target");
    category[0].print("\"Hospitals\" (13,000 yields)", 40, "target");
    idle.print("13,000 idle processEvents() (same run)", 0, nullptr);
    const double hospitals = category[0].median() / idle.median();
    std::printf("\"Hospitals\" / idle processEvents: %.2fx (goal <= 1.0x): %s\n", hospitals,
                hospitals <= 1.0 ? "met" : "NOT met");
    category[2].print("\"Cancelled\"", 5, "p95 target");
    return 0;
}
