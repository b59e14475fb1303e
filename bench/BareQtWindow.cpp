// The reference for the start-up figure: a bare Qt program that shows one window of the
// given size holding 60 plain widgets, and reports its first paint the way the program's
// own start-up is timed (bench_startup starts both in one run and prints the ratio).
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "Clock.h"

namespace {

class FirstPaint final : public QObject {
public:
    explicit FirstPaint(int fd) : fd_(fd) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [this] {
                const double at = monotonicMs();
                rusage ru{};
                getrusage(RUSAGE_SELF, &ru);
                std::string line = std::to_string(at) + " " + std::to_string(ru.ru_maxrss) + "\n";
                (void)!::write(fd_, line.data(), line.size());
                std::exit(0);
            });
        }
        return false;
    }

private:
    int fd_;
    bool done_ = false;
};

}  // namespace

// bench_bare_qt <fd> <width> <height>
int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const int fd = std::atoi(argv[1]);
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    char* qtArgv[] = {argv[0], nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    QWidget window;
    window.setFixedSize(width, height);
    // 60 widgets of the kinds the program's window has, in a grid across the window.
    constexpr int kWidgets = 60, kColumns = 6;
    const int cellW = width / kColumns, cellH = height / (kWidgets / kColumns);
    for (int i = 0; i < kWidgets; ++i) {
        QWidget* w = nullptr;
        switch (i % 5) {
            case 0:
                w = new QLabel(QStringLiteral("Label %1").arg(i), &window);
                break;
            case 1:
                w = new QLineEdit(&window);
                break;
            case 2:
                w = new QPushButton(QStringLiteral("Button %1").arg(i), &window);
                break;
            case 3: {
                auto* combo = new QComboBox(&window);
                combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
                w = combo;
                break;
            }
            default: {
                auto* list = new QListWidget(&window);
                list->addItems({QStringLiteral("first"), QStringLiteral("second")});
                w = list;
                break;
            }
        }
        w->setGeometry((i % kColumns) * cellW + 2, (i / kColumns) * cellH + 2, cellW - 4,
                       cellH - 4);
    }
    window.installEventFilter(new FirstPaint(fd));
    window.show();
    return QApplication::exec();
}
