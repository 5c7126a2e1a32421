// The mapping of mouse buttons and keys onto the core's codes, case by case:
// a key mapped onto the wrong direction, or one button onto another, passes
// every test that only clicks.
#include "qt/events.h"

#include <QTest>

namespace arbora {

// QTest runs each private slot as one test. A failing QCOMPARE returns from its slot at once, so
// the rows after it in that table are not checked.
class EventMappingTest : public QObject {
  Q_OBJECT

 private slots:
  void canvasButtons() {
    struct Case {
      Qt::MouseButton button;
      Qt::KeyboardModifiers modifiers;
      int expected;  // 0: no event
      bool control;
    };
    // The two Shift rows show that Shift does not count: with Control it leaves control true,
    // alone it leaves it false.
    const Case cases[] = {
        {Qt::LeftButton, Qt::NoModifier, LEFT_BUTTON, false},
        {Qt::MiddleButton, Qt::NoModifier, MIDDLE_BUTTON, false},
        {Qt::MiddleButton, Qt::ControlModifier, MIDDLE_BUTTON, true},
        {Qt::RightButton, Qt::NoModifier, RIGHT_BUTTON, false},
        {Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, RIGHT_BUTTON, true},
        {Qt::LeftButton, Qt::ShiftModifier, LEFT_BUTTON, false},
        {Qt::BackButton, Qt::NoModifier, 0, false},
        {Qt::ForwardButton, Qt::NoModifier, 0, false},
    };
    for (const Case& c : cases) {
      // The coordinates differ, so that exchanging x and y would be noticed.
      std::optional<CanvasEvent> e = canvas_button(c.button, c.modifiers, QPoint(17, 42));
      QCOMPARE(e.has_value(), c.expected != 0);
      // A row that expects no event has passed the comparison above with both sides false; it must
      // stop here, before the empty optional is read.
      if (!e) continue;
      QCOMPARE(e->type, CanvasEvent::BUTTON);
      QCOMPARE(e->button, c.expected);
      QCOMPARE(e->control, c.control);
      QCOMPARE(e->at.x, 17);
      QCOMPARE(e->at.y, 42);
    }
  }

  void canvasKeys() {
    struct Case {
      int key;
      Qt::KeyboardModifiers modifiers;
      int expected;  // 0: no event
    };
    // The keypad rows expect the same codes as the plain ones, since canvas_key looks at the
    // modifiers for C alone. Control-A gives nothing, which shows that Control by itself does not
    // make a key an event.
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, KEY_R8_UP},
        {Qt::Key_Down, Qt::NoModifier, KEY_R14_DOWN},
        {Qt::Key_Left, Qt::NoModifier, KEY_R10_LEFT},
        {Qt::Key_Right, Qt::NoModifier, KEY_R12_RIGHT},
        {Qt::Key_Up, Qt::KeypadModifier, KEY_R8_UP},
        {Qt::Key_Right, Qt::KeypadModifier, KEY_R12_RIGHT},
        {Qt::Key_Plus, Qt::NoModifier, '+'},
        {Qt::Key_Plus, Qt::KeypadModifier, '+'},
        {Qt::Key_Minus, Qt::NoModifier, '-'},
        {Qt::Key_PageUp, Qt::NoModifier, KEY_R9_PAGE_UP},
        {Qt::Key_PageDown, Qt::NoModifier, KEY_R15_PAGE_DOWN},
        {Qt::Key_C, Qt::ControlModifier, KEY_CONTROL_C},
        {Qt::Key_C, Qt::NoModifier, 0},
        {Qt::Key_Escape, Qt::NoModifier, 0},
        {Qt::Key_Return, Qt::NoModifier, 0},
        {Qt::Key_A, Qt::ControlModifier, 0},
    };
    for (const Case& c : cases) {
      std::optional<CanvasEvent> e = canvas_key(c.key, c.modifiers);
      QCOMPARE(e.has_value(), c.expected != 0);
      if (!e) continue;
      QCOMPARE(e->type, CanvasEvent::KEY);
      QCOMPARE(e->key, c.expected);
    }
  }

  void selectorKeys() {
    struct Case {
      int key;
      QString text;
      int expected;
    };
    // Return, Enter and Escape carry a one-character ASCII text as well, so these rows hold only
    // while selector_key looks at the key before the text. Key_Left has no text and reaches the
    // offset code.
    const Case cases[] = {
        {Qt::Key_Return, "\r", KEY_RETURN},
        {Qt::Key_Enter, "\r", KEY_RETURN},
        {Qt::Key_Escape, "\x1b", KEY_ESCAPE},
        {Qt::Key_Up, "", KEY_R8_UP},
        {Qt::Key_Down, "", KEY_R14_DOWN},
        {Qt::Key_8, "8", '8'},
        {Qt::Key_2, "2", '2'},
        {Qt::Key_N, "n", 'n'},
        {Qt::Key_Left, "", 0x2000 + Qt::Key_Left},
    };
    for (const Case& c : cases) QCOMPARE(selector_key(c.key, c.text), c.expected);
    // Keys without an ASCII text of their own never meet a character's code.
    QVERIFY(selector_key(Qt::Key_Left, "") > 127);
    // Neither key has a text, so the two codes differ only by the key values added to the offset.
    QVERIFY(selector_key(Qt::Key_Left, "") != selector_key(Qt::Key_Right, ""));
  }
};

}  // namespace arbora

// No application object is created; the functions under test take plain values and need neither
// widgets nor an event loop.
QTEST_APPLESS_MAIN(arbora::EventMappingTest)
#include "events_test.moc"
