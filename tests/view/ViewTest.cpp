// The real widgets of the main window and the campaign window, driven with QTest and
// synthesised events on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/DrugTable.h"
#include "support/ViewFixture.h"
#include "support/ViewRules.h"
#include "ui/main/FormVadem717.h"
#include "ui/program/Program.h"
#include "view/ArtPixels.h"
#include "view/Artwork.h"
#include "view/CaptionLabel.h"
#include "view/Fonts.h"
#include "view/ProgramWindows.h"
#include "view/QtServices.h"
#include "view/SingleInstance.h"
#include "view/SvgDrawing.h"
#include "view/Twips.h"
#include "view/ViewStyle.h"
#include "view/WindowMirror.h"

// Readable failure messages.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vadem::resources {
std::string_view artSource(std::string_view key);
}

namespace vadem::view {
namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QColor qc(ui::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The main window over the views' small register, started up and mirrored on screen.
class MainWindowView : public testing::ViewedMainWindowTest<QtServices> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadModel(moreProducts()));
        mirror = std::make_unique<WindowMirror>(*w, services);
        mirror->show();
        mirror->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mirror.get()));
        // And what the window does right after its first paint (the captions not drawn).
        QCoreApplication::processEvents();
    }

    template <class T>
    T* widget(const ui::Control* c) {
        return dynamic_cast<T*>(mirror->widgetFor(c));
    }

    void hideIntro() {
        QTest::mouseClick(widget<QPushButton>(w->Command7), Qt::LeftButton);
        ASSERT_FALSE(w->PPPMSG->visible());
    }

    // Counts the Change events of a text box, still running its own handler.
    int& countChanges(ui::TextBox* box) {
        auto count = std::make_shared<int>(0);
        counters.push_back(count);
        box->onChange = [count, handler = box->onChange] {
            ++*count;
            if (handler) handler();
        };
        return *count;
    }

    // Products after the views' four, from row 5.
    virtual std::vector<testing::Product> moreProducts() { return {}; }

    std::unique_ptr<WindowMirror> mirror;
    std::vector<std::shared_ptr<int>> counters;
};

// A key press as the platform reports it: the physical key's scan code, and the text of
// whatever keymap the user happens to have.
void pressKey(QWidget* target, int scanCode, bool shift, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, shift ? Qt::ShiftModifier : Qt::NoModifier,
                    static_cast<quint32>(scanCode), 0, 0, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, shift ? Qt::ShiftModifier : Qt::NoModifier,
                      static_cast<quint32>(scanCode), 0, 0, text);
    QApplication::sendEvent(target, &release);
}

TEST(Twips, EachEdgeIsRoundedOnItsOwn) {
    struct Case {
        ui::Rect twips;
        QRect pixels;
    };
    const Case cases[] = {
        {{150, 2925, 7005, 2595}, QRect(10, 195, 467, 173)},  // List1
        {{-45, 7545, 10800, 7065}, QRect(-3, 503, 720, 471)},
        {{10, 1260, 12385, 7180}, QRect(1, 84, 825, 479)},  // 10 + 12385 = 12395 -> 826
        {{7, 7, 15, 15}, QRect(0, 0, 1, 1)},                // 7/15 and 22/15 round down
        {{8, 8, 15, 15}, QRect(1, 1, 1, 1)},                // 8/15 and 23/15 round up
        {{-555, 60, 11130, 315}, QRect(-37, 4, 742, 21)},   // LLLStatus
    };
    for (const Case& c : cases) {
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips.left << "," << c.twips.top;
    }
    // Boxes that touch in twips touch on screen, however the widths round.
    const QRect a = twipsToPixels(ui::Rect{1500, 405, 1448, 390});
    const QRect b = twipsToPixels(ui::Rect{2948, 405, 1217, 390});
    EXPECT_EQ(a.right() + 1, b.left());
}

TEST(Twips, AWindowTooLargeForTheScreenShrinksAsAWhole) {
    const QSize main(722, 546), frame(12, 40);
    EXPECT_EQ(fitScale(main, frame, QSize(1280, 1024)), 1.0);
    // 1366 x 768 at 150 %: 910 x 512 logical pixels, less a 30-pixel panel.
    const double scale = fitScale(main, frame, QSize(910, 482));
    EXPECT_NEAR(scale, (482.0 - 40) / 546, 1e-9);
    EXPECT_LE(twipsToPixels(ui::Rect{0, 0, 10830, 8190}, scale).height() + 40, 482);
}

// The pixels rendered at build time are what the SVG source draws now: the same size, byte
// order and picture (a few edge pixels may round apart).
TEST(Artwork, PicturesCarriedAsPixelsAreWhatTheirSourcesDraw) {
    auto fromSource = [](std::string_view name, QSize size, bool fill) {
        const std::string_view source = resources::artSource(name);
        QSvgRenderer svg(QByteArray(source.data(), static_cast<qsizetype>(source.size())));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawSvg(svg, painter, fill);
        return image;
    };
    // The share of pixels whose channels differ by more than a little.
    auto apart = [](const QImage& a, const QImage& b) {
        int far = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                        std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q)) >
                    24)
                    ++far;
            }
        }
        return double(far) / (a.width() * a.height());
    };
    for (std::string_view name : {"banner", "intro"}) {
        const QSize size = artworkSize(name);
        ASSERT_FALSE(size.isEmpty()) << name;
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        paintArtwork(painter, name);
        painter.end();
        EXPECT_LT(apart(drawn, fromSource(name, size, false)), 0.002) << name;
        // And the pixels are there to be drawn at that size.
        int carried = 0;
        for (int i = 0; i < kArtPixelsCount; ++i) {
            const ArtPixels& p = kArtPixels[i];
            if (name != p.name) continue;
            ++carried;
            EXPECT_EQ(QSize(p.width, p.height), size) << name;
            const QImage pixels(p.pixels, p.width, p.height, QImage::Format_ARGB32_Premultiplied);
            EXPECT_LT(apart(pixels, fromSource(name, size, false)), 0.002) << name;
        }
        EXPECT_EQ(carried, 1) << name;
    }
    const QIcon icon = artworkIcon("icon");
    EXPECT_EQ(icon.availableSizes(),
              QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(64, 64), QSize(128, 128)}));
    for (int side : {16, 32, 128}) {
        const QImage shown =
            icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(shown.size(), QSize(side, side));
        EXPECT_LT(apart(shown, fromSource("icon", QSize(side, side), true)), 0.002) << side;
    }
}

TEST(Fonts, DesignedFacesMapToInstalledOnesLeadingWithTheTextsScript) {
    struct Case {
        std::string designed;
        bool arabicText;
        QString lead;
    };
    const Case cases[] = {
        {"Arabic Transparent", true, QStringLiteral("Noto Sans Arabic UI")},
        {"Arabic Transparent", false, QStringLiteral("Liberation Sans")},
        {"MS Sans Serif", false, QStringLiteral("Liberation Sans")},
        {"MS Sans Serif", true, QStringLiteral("Noto Sans Arabic UI")},
        {"Akhbar MT", true, QStringLiteral("Noto Naskh Arabic UI")},
        {"", true, QStringLiteral("Noto Sans Arabic UI")},  // the window's default font
    };
    const ui::Look window{.font = "MS Sans Serif", .size = 8.25, .bold = false};
    for (const Case& c : cases) {
        const QFont font =
            fontFor(ui::Look{.font = c.designed, .size = 14.25}, window, c.arabicText);
        EXPECT_EQ(font.families().value(0), c.lead) << c.designed << c.arabicText;
        EXPECT_EQ(font.families().size(), 2) << c.designed;
        EXPECT_EQ(QFontInfo(font).family(), c.lead) << "not installed: " << c.lead.toStdString();
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 14.25);
        EXPECT_TRUE(font.bold());
    }
    const QFont byDefault = fontFor(ui::Look{.bold = false}, window, false);
    EXPECT_DOUBLE_EQ(byDefault.pointSizeF(), 8.25);
    EXPECT_FALSE(byDefault.bold());
}

TEST(Fonts, ArabicCaptionsAreNarrowedOnlyAsFarAsTheirBoxNeeds) {
    const ui::Look window{.font = "MS Sans Serif", .size = 8.25};
    const QFont base = fontFor(ui::Look{.font = "Arabic Transparent", .size = 11.25}, window, true);
    const QString caption = QStringLiteral("الشكل الصيدلي");
    const int natural = QFontMetrics(base).horizontalAdvance(caption);

    const FittedCaption roomy = fittedToBox(base, caption, QSize(natural + 20, 20));
    EXPECT_EQ(roomy.stretch, 100);
    EXPECT_EQ(roomy.font, base);

    const QSize tight(natural * 85 / 100, 17);
    const FittedCaption narrowed = fittedToBox(base, caption, tight);
    EXPECT_LT(narrowed.stretch, 100);
    EXPECT_GE(narrowed.stretch, 70);
    EXPECT_LE(natural * narrowed.stretch / 100, tight.width());
    EXPECT_EQ(narrowed.font, base) << "narrowed, not made smaller";

    // Latin captions keep their face as it is, unless a word only just misses its box.
    const QString latin = QStringLiteral("You Search in all drug list");
    EXPECT_EQ(fittedToBox(base, latin, QSize(20, 10)).stretch, 100);
    const int id = QFontMetrics(base).horizontalAdvance(QStringLiteral("ID"));
    EXPECT_EQ(fittedToBox(base, QStringLiteral("ID"), QSize(id + 2, 10)).stretch, 100);
    const FittedCaption squeezed = fittedToBox(base, QStringLiteral("ID"), QSize(id * 9 / 10, 10));
    EXPECT_LT(squeezed.stretch, 100);
    EXPECT_LE(id * squeezed.stretch / 100, id * 9 / 10);
    EXPECT_EQ(squeezed.font, base);
    // A box one line high (the status line) has no second line: a long line is narrowed
    // to fit across, not broken onto a line out of sight; in a taller box it may break.
    const QString status = QStringLiteral(
        "All drugs which its Generic Name contains letters    (amox)    and Trade name "
        "contains     (cla)       Found item  =   12");
    const int lineHigh = QFontMetrics(base).lineSpacing();
    const int wide = QFontMetrics(base).horizontalAdvance(status);
    const QSize oneLine(wide * 85 / 100, lineHigh);
    const FittedCaption fitted = fittedToBox(base, status, oneLine);
    EXPECT_LT(fitted.stretch, 100);
    EXPECT_LE(wide * fitted.stretch / 100, oneLine.width());
    EXPECT_EQ(fittedToBox(base, status, QSize(oneLine.width(), 3 * lineHigh)).stretch, 100);
}

// The stretch is searched from a model of the drawing, to lay the text out few times; the
// answer must be the one trying every stretch from the widest down gives: the widest at
// which the text, laid out in the box widened by 100/stretch, keeps within its lines.
TEST(Fonts, TheModelledSearchFindsTheWidestStretchThatFits) {
    const ui::Look window{.font = "MS Sans Serif", .size = 8.25};
    const QFont base = fontFor(ui::Look{.font = "Arabic Transparent", .size = 9.75}, window, true);
    auto fits = [](const QFont& f, const QString& text, QSize box, int stretch) {
        const QFontMetricsF m(f);
        const double line = std::max(1.0, std::round(m.lineSpacing()));
        const int lines = std::max(1, int(box.height() / line));
        const double room = (box.width() - 3) * 100.0 / stretch;
        const QRectF need = m.boundingRect(QRectF(0, 0, room, 1 << 20), Qt::TextWordWrap, text);
        return need.width() <= room && int((need.height() + line / 2) / line) <= lines;
    };
    const QString captions[] = {QStringLiteral("بحث بالاسم العلمي"),
                                QStringLiteral("اذا كان الاسم العلمي يتكون من اكثر من مادة"),
                                QStringLiteral("ابحث عن هذه المادة في الاسماء العلمية")};
    int narrowed = 0;
    for (const QString& caption : captions) {
        const int natural = QFontMetrics(base).horizontalAdvance(caption);
        for (int percent = 60; percent <= 110; percent += 7) {
            for (int height : {14, 30, 45}) {
                const QSize box(natural * percent / 100, height);
                int expected = 0;  // the widest stretch at the designed size, or none
                for (int stretch = 100; stretch >= ui::kNarrowestStretch && !expected;
                     stretch -= 5) {
                    if (fits(base, caption, box, stretch)) expected = stretch;
                }
                if (!expected) continue;  // smaller sizes: the same search, one size down
                const FittedCaption got = fittedToBox(base, caption, box);
                EXPECT_EQ(got.stretch, expected) << caption.toStdString() << " " << percent;
                EXPECT_DOUBLE_EQ(got.font.pointSizeF(), base.pointSizeF());
                narrowed += expected < 100 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(narrowed, 5) << "the table must make the search narrow";
}

// A caption's font is fitted when the caption is first drawn, or right after the window's
// first paint for those it does not draw (under the intro panel): never left unfitted.
TEST(MainWindowFirstPaint, CaptionsAreFittedWhenDrawnOrRightAfterTheFirstPaint) {
    QtServices services;
    DrugTable table;
    ui::FormVadem717 w(services, table);
    ASSERT_TRUE(w.Load([] { return Result<void>(); }));
    WindowMirror mirror(w, services);
    QWidget* hidden = mirror.widgetFor(w.Label31);  // under the intro panel
    QWidget* shown = mirror.widgetFor(w.Command7);  // the intro's own button
    ASSERT_TRUE(hidden && shown);
    EXPECT_NE(hidden->font().pointSizeF(), 18) << "not fitted before the window is drawn";
    mirror.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mirror));
    EXPECT_EQ(shown->font().pointSizeF(), w.Command7->look().size);
    QCoreApplication::processEvents();
    EXPECT_EQ(hidden->font().pointSizeF(), 18);
    EXPECT_TRUE(hidden->font().bold());
}

TEST_F(MainWindowView, WindowHasTheDesignedFrameAndStacking) {
    EXPECT_EQ(mirror->size(), QSize(722, 546));
    EXPECT_EQ(mirror->minimumSize(), mirror->maximumSize());
    EXPECT_FALSE(mirror->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(mirror->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // The title carries the active input layout ahead of the designed caption.
    EXPECT_EQ(mirror->windowTitle(), QStringLiteral("[EN]  ") + qs(w->caption()));
    EXPECT_FALSE(mirror->windowIcon().isNull());

    // The intro panel comes before the result list in the design: it covers it.
    QWidget* list = mirror->widgetFor(w->List1);
    QWidget* intro = mirror->widgetFor(w->PPPMSG);
    QWidget* hit = mirror->childAt(list->geometry().center());
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == intro || intro->isAncestorOf(hit));
    EXPECT_EQ(intro->geometry(), twipsToPixels(w->PPPMSG->rect()));

    hideIntro();
    EXPECT_FALSE(intro->isVisible());
    hit = mirror->childAt(list->geometry().center());
    EXPECT_TRUE(hit == list || list->isAncestorOf(hit));
}

TEST_F(MainWindowView, TypingInText1ReachesTheModelOneChangePerCharacter) {
    hideIntro();
    auto* text1 = widget<QLineEdit>(w->Text1);
    ASSERT_NE(text1, nullptr);
    int& changes = countChanges(w->Text1);
    auto* list = widget<QListView>(w->List1);
    int resets = 0;
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QTest::keyClicks(text1, QStringLiteral("am"));
    EXPECT_EQ(w->Text1->text(), "am");
    EXPECT_EQ(changes, 2);

    ASSERT_EQ(list->model()->rowCount(), w->List1->count());
    ASSERT_EQ(w->List1->count(), 2);
    for (int i = 0; i < w->List1->count(); ++i) {
        EXPECT_EQ(list->model()->index(i, 0).data().toString(), qs(std::string(w->List1->text(i))));
    }
    EXPECT_EQ(list->palette().color(QPalette::Text), qc(w->List1->foreColor()));
    EXPECT_EQ(widget<QLabel>(w->LLLStatus)->text(), qs(w->LLLStatus->caption()));

    // Backspace is one change; so is a paste over the whole text.
    QTest::keyClick(text1, Qt::Key_Backspace);
    EXPECT_EQ(w->Text1->text(), "a");
    EXPECT_EQ(changes, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("pan"));
    text1->selectAll();
    QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Text1->text(), "pan");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(text1->text(), QStringLiteral("pan"));
    EXPECT_EQ(list->model()->rowCount(), 1);

    // A search that finds nothing replaces the entries, then the notice adds its two
    // lines one by one: the view resets the list once for the keystroke, in red.
    resets = 0;
    QTest::keyClicks(text1, QStringLiteral("x"));
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(),
              qs(std::string(ui::FormVadem717::kNoticeArabic)));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST_F(MainWindowView, EditingKeysEditTheModelAtTheCaretAndTheBoxShowsIt) {
    hideIntro();
    auto* text1 = widget<QLineEdit>(w->Text1);
    int& changes = countChanges(w->Text1);
    struct Step {
        const char* what;
        std::function<void()> keys;
        std::string text;
        int caret, changes;
    };
    const Step steps[] = {
        {"type", [&] { QTest::keyClicks(text1, QStringLiteral("amxil")); }, "amxil", 5, 5},
        {"the caret moves in the box and the model hears it",
         [&] {
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(text1, Qt::Key_Left);
         },
         "amxil", 2, 5},
        {"typing goes in at the caret", [&] { QTest::keyClicks(text1, QStringLiteral("o")); },
         "amoxil", 3, 6},
        {"Delete takes the character after it", [&] { QTest::keyClick(text1, Qt::Key_Delete); },
         "amoil", 3, 7},
        {"Ctrl+Z takes it back", [&] { QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier); },
         "amoxil", 3, 8},
        {"a selection typed over is one change",
         [&] {
             QTest::keyClick(text1, Qt::Key_Home, Qt::ShiftModifier);
             QTest::keyClicks(text1, QStringLiteral("z"));
         },
         "zxil", 1, 9},
        {"Ctrl+Backspace deletes the word before the caret",
         [&] { QTest::keyClick(text1, Qt::Key_Backspace, Qt::ControlModifier); }, "xil", 0, 10},
        {"Ctrl+X cuts the selection",
         [&] {
             QTest::keyClick(text1, Qt::Key_End, Qt::ShiftModifier);
             QTest::keyClick(text1, Qt::Key_X, Qt::ControlModifier);
         },
         "", 0, 11},
    };
    for (const Step& s : steps) {
        s.keys();
        EXPECT_EQ(w->Text1->text(), s.text) << s.what;
        EXPECT_EQ(text1->text(), qs(s.text)) << s.what;
        EXPECT_EQ(w->Text1->caret(), s.caret) << s.what;
        EXPECT_EQ(text1->cursorPosition(), s.caret) << s.what;
        EXPECT_EQ(changes, s.changes) << s.what;
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("xil"));

    // The context menu's paste goes to the model as Ctrl+V does.
    bool pasted = false;
    QTimer::singleShot(0, [&pasted] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-paste")) {
                action->trigger();
                pasted = true;
            }
        }
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                text1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(text1, &menuEvent);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(w->Text1->text(), "xil");
    EXPECT_EQ(changes, 12);

    // The editable combo box edits the same way.
    auto* span = widget<QComboBox>(w->Combo2);
    span->setFocus();
    QTest::keyClicks(span, QStringLiteral("2.00"));
    QTest::keyClick(span, Qt::Key_Home);
    QTest::keyClick(span, Qt::Key_Delete);
    EXPECT_EQ(w->Combo2->text(), ".00");
    EXPECT_EQ(span->currentText(), QStringLiteral(".00"));
    EXPECT_EQ(span->lineEdit()->cursorPosition(), 0);
}

TEST_F(MainWindowView, ClickingAnEntryShowsItsOwnRowAndKeysMoveTheSelection) {
    hideIntro();
    QTest::keyClicks(widget<QLineEdit>(w->Text1), QStringLiteral("amox"));
    auto* list = widget<QListView>(w->List1);
    ASSERT_EQ(list->model()->rowCount(), 2);

    // The second "Amoxil 500 mg cap" is row 3, whose price is its own.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(w->List1->selected(), 1);
    EXPECT_EQ(widget<QLabel>(w->LLLPrice)->text(), QStringLiteral("14.00"));
    EXPECT_EQ(widget<QLabel>(w->LLLCo)->text(), QStringLiteral("ADWIA"));
    EXPECT_EQ(widget<QLabel>(w->LLLGen)->text(), QStringLiteral("Amoxicillin"));

    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(w->List1->selected(), 0);
    EXPECT_EQ(widget<QLabel>(w->LLLPrice)->text(), QStringLiteral("12.50"));
    EXPECT_EQ(widget<QLabel>(w->LLLCo)->text(), QStringLiteral("AMOUN"));
}

TEST_F(MainWindowView, ArabicLayoutTypesTheArabic101CharacterOfEachPhysicalKey) {
    hideIntro();
    services.activateKeyboardLayout(platform::kArabicLayout);
    auto* text2 = widget<QLineEdit>(w->Text2);
    int& changes = countChanges(w->Text2);
    struct Key {
        int scanCode;
        bool shift;
        Qt::Key key;
        const char* usText;
        const char* typed;
    };
    // X keycodes (evdev + 8). The event's own text is what a US keymap would give: the
    // layout goes by the key, not by that text.
    const Key keys[] = {
        {43, false, Qt::Key_H, "h", "ا"},       {43, true, Qt::Key_H, "H", "أ"},
        {56, false, Qt::Key_B, "b", "لا"},      {56, true, Qt::Key_B, "B", "لآ"},
        {42, true, Qt::Key_G, "G", "لأ"},       {28, true, Qt::Key_T, "T", "لإ"},
        {24, false, Qt::Key_Q, "q", "ض"},       {24, true, Qt::Key_Q, "Q", "\u064E"},
        {61, true, Qt::Key_Question, "?", "؟"}, {18, true, Qt::Key_ParenLeft, "(", ")"},
    };
    std::string expected;
    int expectedChanges = 0;
    for (const Key& k : keys) {
        pressKey(text2, k.scanCode, k.shift, k.key, QString::fromUtf8(k.usText));
        expected += k.typed;
        expectedChanges += static_cast<int>(QString::fromUtf8(k.typed).size());
        EXPECT_EQ(w->Text2->text(), expected) << k.scanCode << (k.shift ? " shifted" : "");
    }
    // Lam-alef is two characters, each its own change.
    EXPECT_EQ(changes, expectedChanges);
    EXPECT_EQ(text2->text(), qs(expected));

    // No scan code (as from QTest): the Qt key stands for its key on a US keyboard.
    w->Text2->userReplace("");
    QTest::keyClick(text2, Qt::Key_L);
    EXPECT_EQ(w->Text2->text(), "م");

    // English: the US character of the key, whatever the user's own keymap types there.
    services.activateKeyboardLayout(platform::kEnglishLayout);
    w->Text2->userReplace("");
    pressKey(text2, 43, false, Qt::Key_H, QStringLiteral("ا"));
    pressKey(text2, 56, true, Qt::Key_B, QStringLiteral("لآ"));
    EXPECT_EQ(w->Text2->text(), "hB");
    EXPECT_FALSE(text2->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(MainWindowView, GotFocusThatMovesTheFocusOnMovesTheRealFocus) {
    hideIntro();
    QWidget* first = mirror->widgetFor(w->TextTradeEX1);
    QWidget* second = mirror->widgetFor(w->TextTradeEX2);
    QTest::mouseClick(second, Qt::LeftButton);
    // The second segment box sends the focus back while the first is empty.
    EXPECT_EQ(w->focus(), w->TextTradeEX1);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(MainWindowView, ComboPicksAndHoverReachTheModel) {
    hideIntro();
    auto* forms = widget<QComboBox>(w->ComboForms);
    ASSERT_EQ(forms->count(), w->ComboForms->count());
    EXPECT_EQ(forms->currentText(), QStringLiteral("All Forms"));
    forms->setFocus();
    QTest::keyClick(forms, Qt::Key_Down);
    EXPECT_EQ(w->ComboForms->text(), "amp");
    EXPECT_EQ(forms->currentText(), QStringLiteral("amp"));

    // Typing into an editable combo box changes its text and runs no Click, also when the
    // text is one of its entries and Enter follows.
    int clicks = 0;
    w->Combo2->onClick = [&clicks] { ++clicks; };
    auto* span = widget<QComboBox>(w->Combo2);
    span->setFocus();
    QTest::keyClicks(span, QStringLiteral("2.00"));
    EXPECT_EQ(w->Combo2->text(), "2.00");
    EXPECT_EQ(span->currentText(), QStringLiteral("2.00"));
    QTest::keyClick(span, Qt::Key_Return);
    mirror->widgetFor(w->Command4)->setFocus();  // the focus leaves the box
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(w->Combo2->selected(), -1);

    QWidget* label2 = mirror->widgetFor(w->Label2);
    QTest::mouseMove(label2, QPoint(5, 5));
    EXPECT_EQ(w->Label2->foreColor(), (ui::Rgb{0, 255, 0}));
    EXPECT_EQ(label2->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    QTest::mousePress(label2, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w->Label2->fontSize(), 12);
    QTest::mouseRelease(label2, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w->Label2->fontSize(), 16);
    EXPECT_EQ(label2->font().pointSizeF(), 16);

    // Over the bare window (the gap between the search bar and the right-hand column).
    QTest::mouseMove(mirror.get(), QPoint(481, 100));
    EXPECT_EQ(w->Label2->foreColor(), (ui::Rgb{255, 128, 0}));
    EXPECT_EQ(label2->palette().color(QPalette::WindowText), QColor(255, 128, 0));
}

TEST_F(MainWindowView, ListWrittenByAScanShowsAtItsYieldAndItsRedraw) {
    auto* list = widget<QListView>(w->List1);
    // A handler that lists rows and then yields or redraws, as the long scans do: the
    // entries reach the screen before the handler returns.
    w->List1->setRows({1, 2});
    EXPECT_EQ(list->model()->rowCount(), 0);  // a list resets at the end of a user action
    services.yield();
    EXPECT_EQ(list->model()->rowCount(), 2);
    w->List1->addItem("Brufen 400 mg tab");
    services.redrawNow(w->name());
    EXPECT_EQ(list->model()->rowCount(), 3);
}

TEST_F(MainWindowView, TopMostKeepsTheNativeWindowAndItsPlace) {
    QWindow* handle = mirror->windowHandle();
    ASSERT_NE(handle, nullptr);
    const WId id = mirror->winId();
    const QRect place = mirror->geometry();
    services.placeTopMost(w->name());
    EXPECT_TRUE(services.isTopMost(w->name()));
    EXPECT_TRUE(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(mirror->windowHandle(), handle);
    EXPECT_EQ(mirror->winId(), id);
    EXPECT_EQ(mirror->geometry(), place);
    EXPECT_TRUE(mirror->isVisible());
}

// Keys reach the model through whichever widget has the real focus; the real focus
// follows the model's.
TEST_F(MainWindowView, TheKeyboardAloneGoesFromTheIntroIntoTheListAndBack) {
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    };
    ASSERT_EQ(QApplication::focusWidget(), widget<QWidget>(w->Command7));
    key(Qt::Key_Space);
    EXPECT_FALSE(w->PPPMSG->visible());
    EXPECT_EQ(QApplication::focusWidget(), widget<QWidget>(w->Text1));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("am"));
    key(Qt::Key_Tab);
    EXPECT_EQ(w->focus(), w->Text2);
    EXPECT_EQ(QApplication::focusWidget(), widget<QWidget>(w->Text2));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), widget<QWidget>(w->Text1));
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), widget<QWidget>(w->List1));
    EXPECT_EQ(w->List1->selected(), 0);
    EXPECT_EQ(w->LLLGen->caption(), "Amoxicillin");
    key(Qt::Key_Down);
    EXPECT_EQ(w->List1->selected(), 1);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), widget<QWidget>(w->Text1));
    EXPECT_EQ(w->Text1->text(), "am");  // the keys moved, they typed nothing
}

// The list shows and copies what the model says of each entry: the tool tip of the entry
// under the pointer, Ctrl+C and the menu's copy of the whole list.
TEST_F(MainWindowView, ResultEntriesShowTheirProductOnHoverAndCopyByKeyAndMenu) {
    hideIntro();
    QTest::keyClicks(widget<QLineEdit>(w->Text1), QStringLiteral("amox"));
    auto* list = widget<QListView>(w->List1);
    ASSERT_EQ(list->model()->rowCount(), 2);
    const QString tip = list->model()->index(1, 0).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QStringLiteral("14.00")) && tip.contains(QStringLiteral("ADWIA")))
        << tip.toStdString();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Amoxil 500 mg cap\tAmoxicillin\t14.00\t\tADWIA\t"));
    EXPECT_EQ(w->List1->selected(), 1);  // the letter moved nothing

    // The menu's second entry, chosen by keys as a user may.
    QTimer::singleShot(0, [] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                list->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list->viewport(), &menuEvent);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);  // heading, two products, the end of the last line
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Amoxil 500 mg cap\tAmoxicillin\t14.00")));
}

// The list of a combo box is made when it first drops down: it shows in the box's font
// and colours then, and follows the box's look while it is there.
TEST_F(MainWindowView, AComboListDropsDownInTheBoxsFontAndColours) {
    hideIntro();
    for (ui::ComboBox* box : {w->ComboForms, w->Combo2}) {  // pick-only and editable
        auto* combo = widget<QComboBox>(box);
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->font(), combo->font());
        EXPECT_EQ(list->palette().color(QPalette::Base), combo->palette().color(QPalette::Base));
        EXPECT_EQ(list->palette().color(QPalette::Text), combo->palette().color(QPalette::Text));

        box->setBackColor({10, 20, 30});
        box->setFontSize(14);
        services.flushWindows();
        EXPECT_EQ(combo->palette().color(QPalette::Base), QColor(10, 20, 30));
        EXPECT_EQ(list->palette().color(QPalette::Base), QColor(10, 20, 30));
        EXPECT_EQ(list->font().pointSizeF(), combo->font().pointSizeF());
        EXPECT_EQ(list->font(), combo->font());
        combo->hidePopup();
    }
}

TEST_F(MainWindowView, PickOnlyListsShowTheirColourAndTheStatusLineLaysOutWhereItShows) {
    auto* year = widget<QComboBox>(w->ComboYear);
    const QImage shot = year->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(4, year->height() / 2)), QColor(123, 223, 13));

    // The status line starts left of its strip: its text goes in the part that shows.
    auto* status = widget<QLabel>(w->LLLStatus);
    ASSERT_LT(status->x(), 0);
    EXPECT_EQ(status->contentsRect().left(), -status->x());
    EXPECT_LE(status->mapToParent(status->contentsRect().topRight()).x(),
              status->parentWidget()->width() - 1);
}

// A click into a segment box whose GotFocus sends the focus back leaves no caret behind:
// only the box with the focus blinks.
TEST_F(MainWindowView, OnlyTheFocusedBoxBlinks) {
    hideIntro();
    auto* first = widget<QLineEdit>(w->TextGenEX1);
    auto* second = widget<QLineEdit>(w->TextGenEX2);
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), first);
    auto blinks = [](QLineEdit* edit) {
        const QImage start = edit->grab().toImage();
        for (int i = 0; i < 12; ++i) {
            QTest::qWait(100);
            if (edit->grab().toImage() != start) return true;
        }
        return false;
    };
    EXPECT_TRUE(blinks(first));
    EXPECT_FALSE(blinks(second));
}

// Tab goes round every stop and comes back where it began; Shift+Tab goes the same way
// back. The real focus is where the model's is at every step, on a widget in view.
TEST_F(MainWindowView, TabGoesRoundAndShiftTabRetracesIt) {
    hideIntro();
    ASSERT_EQ(QApplication::focusWidget(), widget<QWidget>(w->Text1));
    std::vector<QWidget*> forward{QApplication::focusWidget()};
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_EQ(now, widget<QWidget>(w->focus())) << "step " << i;
        EXPECT_TRUE(now->isVisible()) << w->focus()->fullName();
        if (now == forward.front()) break;
        forward.push_back(now);
    }
    ASSERT_EQ(QApplication::focusWidget(), forward.front()) << "Tab never came back";
    EXPECT_GT(forward.size(), 10u);
    for (auto it = forward.rbegin(); it != forward.rend(); ++it) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), *it);
    }
}

TEST_F(MainWindowView, PasteKeepsTheTextBeforeTheFirstLineBreak) {
    hideIntro();
    auto* edit = widget<QLineEdit>(w->Text1);
    edit->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("amo\r\nPanadol"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Text1->text(), "amo");
    EXPECT_EQ(edit->text(), QStringLiteral("amo"));
    QGuiApplication::clipboard()->setText(QStringLiteral("\nPanadol"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Text1->text(), "amo");
}

TEST_F(MainWindowView, LayoutSwitchChordTogglesAndTheTitleShowsIt) {
    services.activateKeyboardLayout(platform::kArabicLayout);
    EXPECT_TRUE(mirror->windowTitle().startsWith(QStringLiteral("[AR]")));
    QWidget* target = QApplication::focusWidget();
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(target, &alt);
    EXPECT_EQ(services.activeKeyboardLayout(), platform::kArabicLayout);  // Alt alone
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::AltModifier | Qt::ShiftModifier);
    QApplication::sendEvent(target, &shift);
    EXPECT_EQ(services.activeKeyboardLayout(), platform::kEnglishLayout);
    EXPECT_TRUE(mirror->windowTitle().startsWith(QStringLiteral("[EN]")));
}

// The shared table of what keys do in a box, through the real line edit.
// The columns of `image` within `area` where something other than `back` is drawn.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area, QColor back) {
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) +
                    std::abs(c.blue() - back.blue()) >
                90) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// A box shows its text whole: drawn in the box, as wide as the same text drawn alone in the
// box's font (a text scrolled or clipped loses some of it).
::testing::AssertionResult showsWhole(QLineEdit* edit) {
    const QString text = edit->text();
    const QColor back = edit->palette().color(QPalette::Base);
    const QImage shown = edit->grab().toImage();
    QImage alone(edit->width() * 4 + 40, edit->height(), QImage::Format_RGB32);
    alone.fill(back);
    {
        QPainter painter(&alone);
        painter.setFont(edit->font());
        painter.setPen(edit->palette().color(QPalette::Text));
        painter.drawText(QPointF(20, edit->height() * 0.75), text);
    }
    // Inside the frame.
    const auto [from, to] = inkColumns(shown, edit->rect().adjusted(2, 2, -2, -2), back);
    const auto [aloneFrom, aloneTo] = inkColumns(alone, alone.rect(), back);
    if (from < 0 || to - from < aloneTo - aloneFrom - 1)
        return ::testing::AssertionFailure()
               << text.toStdString() << " drawn " << to - from + 1 << " px across, whole "
               << aloneTo - aloneFrom + 1 << " px, in a box of " << edit->width();
    return ::testing::AssertionSuccess();
}

// The main window over the views' small register and products that carry the published
// register's longest prices and ids.
class RealFiguresView : public MainWindowView {
protected:
    std::vector<testing::Product> moreProducts() override { return figures.products; }

    // A label shows its caption whole on its line, or cut with the mark and the whole in its
    // tool tip.
    ::testing::AssertionResult wholeOrMarked(const ui::Label* model) {
        auto* label = widget<CaptionLabel>(model);
        const QString caption = qs(model->caption());
        const QString shown = label->text();
        const double need =
            QFontMetricsF(label->font()).horizontalAdvance(shown) * label->stretch() / 100;
        if (need > label->contentsRect().width())
            return ::testing::AssertionFailure() << shown.toStdString() << " needs " << need
                                                 << " px of " << label->contentsRect().width();
        if (shown == caption) return ::testing::AssertionSuccess();
        QString plain = caption;
        plain.replace(QChar(0xA0), QLatin1Char(' '));
        if (!shown.endsWith(QChar(0x2026)) || !caption.startsWith(shown.chopped(1)) ||
            !label->toolTip().contains(plain))
            return ::testing::AssertionFailure()
                   << caption.toStdString() << " shown as " << shown.toStdString() << ", tool tip "
                   << label->toolTip().toStdString();
        return ::testing::AssertionSuccess();
    }

    testing::RealFigures figures = testing::RealFigures::read();
};

// What a pharmacist pastes (or types) into a box shows whole, the longest price and id of a
// real list too: never "1.75" for 1601.75 or "22269" for 2706222269.
TEST_F(RealFiguresView, TheLongestFiguresOfTheRealListShowWholeInTheirBoxes) {
    if (figures.products.empty()) GTEST_SKIP() << "no published register beside the project";
    hideIntro();
    struct Case {
        QLineEdit* edit;
        const std::vector<std::string>& figures;
    };
    const Case cases[] = {{widget<QLineEdit>(w->Text7), figures.prices},
                          {widget<QLineEdit>(w->Text3), figures.prices},
                          {widget<QLineEdit>(w->Text8), figures.prices},
                          {widget<QLineEdit>(w->TextID), figures.ids}};
    for (const Case& c : cases) {
        for (const std::string& figure : c.figures) {
            QTest::mouseClick(c.edit, Qt::LeftButton);
            c.edit->selectAll();
            QGuiApplication::clipboard()->setText(qs(figure));
            QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(c.edit->text(), qs(figure));
            EXPECT_TRUE(showsWhole(c.edit)) << "typed";
            // The focus elsewhere, it stays whole.
            widget<QWidget>(w->List1)->setFocus();
            EXPECT_TRUE(showsWhole(c.edit)) << "left";
        }
    }
}

// The detail panel shows each price, id and pack of a real list whole on its line, and an
// old price ("was 247.40") whole where a smaller font is enough, else visibly cut.
TEST_F(RealFiguresView, TheDetailPanelShowsTheLongestFiguresWholeOrMarkedCut) {
    if (figures.products.empty()) GTEST_SKIP() << "no published register beside the project";
    hideIntro();
    std::vector<std::string> olds = figures.prices;
    olds.push_back("247.40");
    w->oldPriceOf = [olds](int row) -> std::optional<ui::FormVadem717::OldPrice> {
        return ui::FormVadem717::OldPrice{olds[static_cast<std::size_t>(row) % olds.size()],
                                          "+1.0%"};
    };
    QTest::keyClicks(widget<QLineEdit>(w->Text1), QStringLiteral("Figure"));
    auto* list = widget<QListView>(w->List1);
    const int count = static_cast<int>(figures.products.size());
    ASSERT_EQ(w->List1->count(), count);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    for (int i = 0; i < count; ++i) {
        if (i > 0) QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(w->List1->selected(), i);
        SCOPED_TRACE(w->List1->text(i));
        for (const ui::Label* label : {w->LLLPrice, w->LLLRegID, w->LLLUnit, w->Label23})
            EXPECT_TRUE(wholeOrMarked(label)) << label->fullName();
        if (w->Label23->caption() == "was\u00A0247.40") {
            EXPECT_EQ(widget<QLabel>(w->Label23)->text(), QStringLiteral("was\u00A0247.40"));
        }
    }
}

// A text wider than its box, a figure past the smallest size too, shows its start once the
// focus has gone (its end, where the caret is, while the user types), and all of it in the
// box's tool tip; back in the box, the caret is where it was.
TEST_F(MainWindowView, ATextTooWideForItsBoxShowsItsStartWhileTheFocusIsElsewhere) {
    hideIntro();
    struct Case {
        ui::Control* box;
        const ui::TextEditing* model;
        std::string typed;
    };
    const Case cases[] = {
        {w->Text1, w->Text1, "Amoxil 500 mg cap forte"},
        {w->Text3, w->Text3, "1234567890123456789012345678901234567890"},
        {w->Combo2, w->Combo2, "1234567890.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* combo = widget<QComboBox>(c.box);
        QLineEdit* edit = combo ? combo->lineEdit() : widget<QLineEdit>(c.box);
        QTest::mouseClick(edit, Qt::LeftButton);
        QGuiApplication::clipboard()->setText(qs(c.typed));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(c.box->text(), c.typed);
        const int end = static_cast<int>(c.typed.size());
        EXPECT_EQ(edit->cursorPosition(), end);
        widget<QWidget>(w->List1)->setFocus();
        ASSERT_NE(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->cursorPosition(), 0) << "its start in view";
        EXPECT_EQ(c.model->caret(), end) << "the model's caret stays";
        const QString tip = (combo ? static_cast<QWidget*>(combo) : edit)->toolTip();
        EXPECT_TRUE(tip.contains(qs(c.typed))) << tip.toStdString();
        edit->setFocus();
        EXPECT_EQ(edit->cursorPosition(), end);
        QTest::keyClicks(edit, QStringLiteral("9"));
        EXPECT_EQ(c.box->text(), c.typed + "9");
    }
}

TEST_F(MainWindowView, TheSharedKeyRulesEditTheBoxAsInEveryView) {
    hideIntro();
    auto* text1 = widget<QLineEdit>(w->Text1);
    text1->setFocus();
    for (const vadem::testing::EditCase& c : vadem::testing::editCases()) {
        w->Text1->userReplace(c.text);
        w->Text1->userSetCaret(c.caret);
        services.flushWindows();
        switch (c.key) {
            case vadem::testing::EditKey::CtrlBackspace:
                QTest::keyClick(text1, Qt::Key_Backspace, Qt::ControlModifier);
                break;
            case vadem::testing::EditKey::CtrlDelete:
                QTest::keyClick(text1, Qt::Key_Delete, Qt::ControlModifier);
                break;
            case vadem::testing::EditKey::Enter:
                QTest::keyClick(text1, Qt::Key_Return);
                break;
            case vadem::testing::EditKey::PlainLetterA:
                QTest::keyClick(text1, Qt::Key_A);
                break;
        }
        EXPECT_EQ(w->Text1->text(), c.after) << c.what;
        EXPECT_EQ(w->Text1->caret(), c.caretAfter) << c.what;
        EXPECT_EQ(text1->text(), qs(c.after)) << c.what;
    }
}

TEST(QtServicesTest, AMessageBoxReadsTheWayItsFirstLetterDoes) {
    QtServices services;
    for (const vadem::testing::DirectionCase& c : vadem::testing::directionCases()) {
        bool found = false, rightToLeft = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            poll.stop();
            found = true;
            rightToLeft = box->layoutDirection() == Qt::RightToLeft;
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        services.messageBox(c.text);
        ASSERT_TRUE(found) << c.text;
        EXPECT_EQ(rightToLeft, c.rightToLeft) << c.text;
    }
}

TEST(QtServicesTest, MessageBoxHasNoIconOneOkButtonAndTheProgramsTitle) {
    QtServices services;
    QString title, text;
    int buttons = -1;
    bool boxIcon = true, buttonIcon = true;
    bool found = false, rightToLeft = false, onTop = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        found = true;
        title = box->windowTitle();
        text = box->text();
        buttons = static_cast<int>(box->buttons().size());
        rightToLeft = box->layoutDirection() == Qt::RightToLeft;
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        boxIcon = !box->iconPixmap().isNull() || box->icon() != QMessageBox::NoIcon;
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        buttonIcon = ok == nullptr || !ok->icon().isNull();
        if (ok) ok->click();
    });
    poll.start();
    services.messageBox("اختر شكلا صيدليا\nChoose a form");
    ASSERT_TRUE(found);
    EXPECT_EQ(title, QStringLiteral("Vadem"));
    EXPECT_EQ(text, QStringLiteral("اختر شكلا صيدليا\nChoose a form"));
    EXPECT_EQ(buttons, 1);
    EXPECT_FALSE(boxIcon);
    EXPECT_FALSE(buttonIcon);
    // Above the top-most campaign window, and laid out right to left for an Arabic text.
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(rightToLeft);
}

// The first start's question: Yes and No by keyboard, Esc is No, no icons.
TEST(QtServicesTest, AQuestionIsAnsweredByKeyboard) {
    struct Case {
        Qt::Key key;
        bool yes;
    };
    for (const Case c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Escape, false}}) {
        QtServices services;
        int buttons = -1;
        bool buttonIcon = true;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            poll.stop();
            buttons = static_cast<int>(box->buttons().size());
            for (QAbstractButton* b : box->buttons())
                buttonIcon = buttonIcon && !b->icon().isNull();
            QTest::keyClick(box, c.key);
        });
        poll.start();
        EXPECT_EQ(services.askYesNo("هل تريد فتح السجل التجريبي؟\nOpen the sample?"), c.yes);
        EXPECT_EQ(buttons, 2);
        EXPECT_FALSE(buttonIcon);
    }
}

// A message that fits the screen on one line is shown on one line: a figure and its
// "%" are never parted.
TEST(QtServicesTest, AStatisticsMessageKeepsItsLineWhole) {
    QtServices services;
    const QString line = QStringLiteral(
        "The products contains only -1 or 2 or 3 or 4-active conistituent  =   95 %of total drugs");
    int lines = 0;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label) lines = label->height() / label->fontMetrics().lineSpacing();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    services.messageBox(line.toStdString());
    EXPECT_EQ(lines, 1);
}

TEST(QtServicesTest, ClipboardAndLayout) {
    QtServices services;
    services.setClipboardText("نسخ\r\nالنص");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("نسخ\r\nالنص"));
    services.clearClipboard();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    services.activateKeyboardLayout(platform::kArabicLayout);
    services.activateKeyboardLayout("00000407");  // unknown: the current one stays
    EXPECT_EQ(services.activeKeyboardLayout(), platform::kArabicLayout);
}

// The update of the register on screen: Ctrl+O in the main window asks the model, the
// preview is a window of its own, Esc cancels it and Enter confirms, by keyboard alone.
TEST(UpdateView, ThePreviewIsAnsweredByKeyboard) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "vadem-update-view";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(VADEM_BIN_DIR).parent_path() / "data", dir / "data");
    std::ofstream(dir / "new.csv")
        << "TX,GX,PX,PakX,UT,CX,COLX,RX,ID,LicTypeX\n"
           "OWN 10MG TAB,paracetamol,12.50,20,tab,ZENECA-UK,,2010,1,Local\n";
    QtServices services;
    ui::Program program(services);
    ASSERT_TRUE(program.start(dir / "data").ok());
    ProgramWindows windows(program, services);
    windows.mainWindow().show();
    int asked = 0;
    program.mainWindow().openRegisterFile = [&] { ++asked; };
    QTest::keyClick(windows.mainWindow().widgetFor(program.mainWindow().focus()), Qt::Key_O,
                    Qt::ControlModifier);
    EXPECT_EQ(asked, 1) << "Ctrl+O reaches the model";

    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        program.takeRegisterFile(dir / "new.csv");
        WindowMirror* preview = windows.updateWindow();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isVisible());
        ui::FormUpdate& form = *program.updateWindow();
        auto* count = dynamic_cast<QLabel*>(preview->widgetFor(form.LblCount[0]));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->text(), QStringLiteral("1"));
        auto* caption = dynamic_cast<QLabel*>(preview->widgetFor(form.LblCountCaption[0]));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->layoutDirection(), Qt::RightToLeft);
        QTest::keyClick(preview, key);
        EXPECT_EQ(program.updateWindow(), nullptr);
        EXPECT_EQ(windows.updateWindow(), nullptr);
    }
    // Esc left the sample; Enter wrote the file's register and the window shows it.
    EXPECT_EQ(program.table().cell(Column::TX, 1), "OWN 10MG TAB");
    EXPECT_FALSE(program.showingSample());
    EXPECT_TRUE(fs::exists(dir / "data.previous" / "TX"));
    fs::remove_all(dir);
}

// A published list's columns on screen: the step is a window of its own before the preview;
// Down in a box steps through the header's names (the widget shows the model's choice), Enter
// from the box goes on to the preview, Esc there cancels.
TEST(UpdateView, TheColumnsStepIsAnsweredByKeyboard) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "vadem-mapping-view";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(VADEM_BIN_DIR).parent_path() / "data", dir / "data");
    std::ofstream(dir / "list.csv") << "RegisterNumber,Trade Name,Public price\n"
                                       "1-101,OWN 10MG TAB,12.50\n";
    QtServices services;
    ui::Program program(services);
    ASSERT_TRUE(program.start(dir / "data").ok());
    ProgramWindows windows(program, services);
    windows.mainWindow().show();
    program.takeRegisterFile(dir / "list.csv");
    WindowMirror* step = windows.updateWindow();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(program.mappingWindow(), nullptr);
    EXPECT_TRUE(step->isVisible());
    ui::FormMapping& form = *program.mappingWindow();
    auto* caption = dynamic_cast<QLabel*>(step->widgetFor(form.LblColumn[0]));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->layoutDirection(), Qt::RightToLeft);
    auto* rx = dynamic_cast<QComboBox*>(step->widgetFor(form.ComboSource[9]));
    ASSERT_NE(rx, nullptr);
    EXPECT_EQ(rx->count(), 4) << "(empty) and the header's three names";
    step->activateWindow();
    rx->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(form.focus(), form.ComboSource[9]);
    QWidget* typed = QApplication::focusWidget() ? QApplication::focusWidget() : step;
    QTest::keyClick(typed, Qt::Key_Down);
    EXPECT_EQ(form.ComboSource[9]->text(), "RegisterNumber");
    EXPECT_EQ(rx->currentText(), QStringLiteral("RegisterNumber"));
    QTest::keyClick(typed, Qt::Key_Up);
    EXPECT_EQ(form.ComboSource[9]->text(), "(empty)");

    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_EQ(program.mappingWindow(), nullptr);
    ASSERT_NE(program.updateWindow(), nullptr) << "the preview follows";
    WindowMirror* preview = windows.updateWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->model(), program.updateWindow());
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_EQ(program.updateWindow(), nullptr);
    EXPECT_EQ(windows.updateWindow(), nullptr);
    EXPECT_TRUE(program.showingSample()) << "nothing was written";
    fs::remove_all(dir);
}

// A refusal too long for a message box on screen: a window of its own, as tall whatever the
// details and inside a screen of 768 pixels, the Arabic first and right to left, the details
// scrolling in their box; Enter closes it.
TEST(UpdateView, ALongRefusalIsAWindowThatFitsTheScreenAndScrolls) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "vadem-refusal-view";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(VADEM_BIN_DIR).parent_path() / "data", dir / "data");
    {
        std::ofstream many(dir / "many.csv");
        many << "TX,GX,PX,PakX,UT,CX,COLX,RX,ID,LicTypeX\n";
        for (int i = 0; i < 60; ++i)
            many << "BAD\tTAB " << i << ",g,1,1,tab,X,,2010," << i << ",Local\n";
    }
    QtServices services;
    ui::Program program(services);
    ASSERT_TRUE(program.start(dir / "data").ok());
    ProgramWindows windows(program, services);
    windows.mainWindow().show();
    program.takeRegisterFile(dir / "many.csv");
    WindowMirror* refusal = windows.refusalWindow();
    ASSERT_NE(refusal, nullptr);
    ASSERT_NE(program.refusalWindow(), nullptr);
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_LE(refusal->height(), 768 - 100) << "room for the title bar and a task bar";
    const ui::FormRefusal& form = *program.refusalWindow();
    auto* arabic = dynamic_cast<QLabel*>(refusal->widgetFor(form.LblArabic));
    ASSERT_NE(arabic, nullptr);
    EXPECT_EQ(arabic->layoutDirection(), Qt::RightToLeft);
    auto* details = dynamic_cast<QTextEdit*>(refusal->widgetFor(form.TxtDetails));
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isReadOnly());
    EXPECT_TRUE(details->toPlainText().contains(QStringLiteral("line 21, column TX")));
    QApplication::processEvents();
    EXPECT_GT(details->verticalScrollBar()->maximum(), 0) << "the details scroll";
    for (QWidget* w : refusal->findChildren<QWidget*>()) {
        if (w->parentWidget() != refusal) continue;
        EXPECT_TRUE(refusal->rect().contains(w->geometry())) << w->metaObject()->className();
    }
    EXPECT_EQ(form.focus(), form.CmdOK);
    QWidget* typed = QApplication::focusWidget() ? QApplication::focusWidget() : refusal;
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_EQ(program.refusalWindow(), nullptr);
    EXPECT_EQ(windows.refusalWindow(), nullptr);
    fs::remove_all(dir);
}

TEST(CampaignWindowView, TheSameMirrorShowsTheCampaignWindowEachTimeItOpens) {
    QtServices services;
    ui::Program program(services);
    ProgramWindows windows(program, services);
    windows.mainWindow().show();
    QTest::mouseClick(windows.mainWindow().widgetFor(program.mainWindow().Command6),
                      Qt::LeftButton);
    WindowMirror* campaign = windows.campaignWindow();
    ASSERT_NE(campaign, nullptr);
    ui::FormScriptAsks& form = *program.campaignWindow();
    EXPECT_TRUE(campaign->isVisible());
    // Its Load asked for top-most before the mirror existed: the mirror gets it.
    EXPECT_TRUE(services.isTopMost(form.name()));
    EXPECT_EQ(services.activeKeyboardLayout(), platform::kArabicLayout);
    EXPECT_EQ(campaign->size(), QSize(672, 541));

    // The locked text area: read-only, selectable, scrollable, right to left.
    auto* area = dynamic_cast<QTextEdit*>(campaign->widgetFor(form.Text1));
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isReadOnly());
    EXPECT_TRUE(area->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(area->toPlainText().contains(QLatin1Char('\r')));
    EXPECT_EQ(area->toPlainText().trimmed(),
              qs(form.Text1->text()).remove(QLatin1Char('\r')).trimmed());

    // A topic label clicked shows the questions panel; Esc answers its cancel button.
    QWidget* questions = campaign->widgetFor(form.PPPShopohat);
    QTest::mouseClick(campaign->widgetFor(form.MainLLL[0]), Qt::LeftButton);
    EXPECT_TRUE(form.PPPShopohat->visible());
    EXPECT_TRUE(questions->isVisible());
    // The menu goes inert meanwhile; its labels keep their own colours, as designed.
    auto* other = dynamic_cast<QLabel*>(campaign->widgetFor(form.MainLLL[2]));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->isEnabled(), form.MainLLL[2]->active());
    EXPECT_EQ(other->palette().color(other->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                     QPalette::WindowText),
              qc(form.MainLLL[2]->foreColor()));
    QTest::keyClick(campaign, Qt::Key_Escape);
    EXPECT_FALSE(form.PPPShopohat->visible());
    EXPECT_FALSE(questions->isVisible());

    // Arabic captions run right to left; positions stay as designed.
    auto* topic = dynamic_cast<QLabel*>(campaign->widgetFor(form.MainLLL[1]));
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(campaign->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(topic->geometry(), twipsToPixels(form.MainLLL[1]->rect()));

    // The user closes it: its model goes; the next opening makes both anew and runs Load.
    QPointer<WindowMirror> first(campaign);
    campaign->close();
    EXPECT_EQ(program.campaignWindow(), nullptr);
    EXPECT_EQ(windows.campaignWindow(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(services.isTopMost("FormScriptAsks"));
    services.activateKeyboardLayout(platform::kEnglishLayout);
    QTest::mouseClick(windows.mainWindow().widgetFor(program.mainWindow().Command6),
                      Qt::LeftButton);
    ASSERT_NE(windows.campaignWindow(), nullptr);
    EXPECT_TRUE(services.isTopMost("FormScriptAsks"));
    EXPECT_EQ(services.activeKeyboardLayout(), platform::kArabicLayout);
}

// A second start in the same session finds the first, which is asked to show itself; the
// name is free again once the first has ended.
TEST(SingleInstanceTest, ASecondStartAsksTheFirstToShowItself) {
    int asked = 0;
    {
        SingleInstance running;
        ASSERT_TRUE(running.first());
        running.onAsked([&asked] { ++asked; });
        SingleInstance second;
        EXPECT_FALSE(second.first());
        for (int i = 0; i < 200 && asked == 0; ++i)
            QTest::qWait(10);
        EXPECT_EQ(asked, 1);
    }
    SingleInstance later;
    EXPECT_TRUE(later.first());
}

}  // namespace
}  // namespace vadem::view

int main(int argc, char** argv) {
    // Widgets without a screen, as in CI.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new vadem::view::ViewStyle);
    vadem::view::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
