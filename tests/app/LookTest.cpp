// The windows' look whatever the desktop's: every text fits its control in the main window
// (also in pro mode), the preview and the About window, and every control keeps black text on
// a light window under a dark desktop palette.  A desktop's look reaches the program as the
// toolkit's application font and palette; each test sets them as such a desktop would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <cmath>
#include <functional>
#include <set>

#include "MainWindowFixture.h"
#include "app/AboutPage.h"
#include "app/Main.h"
#include "gui/Label.h"
#include "gui/TextField.h"
#include "preview/Preview.h"

namespace {

// The desktop's look for the length of a test.
class DesktopLook {
 public:
  DesktopLook(const QFont& font, const QPalette& palette)
      : font_(QApplication::font()), palette_(QApplication::palette()) {
    QApplication::setFont(font);
    QApplication::setPalette(palette);
  }
  ~DesktopLook() {
    QApplication::setFont(font_);
    QApplication::setPalette(palette_);
  }

 private:
  QFont font_;
  QPalette palette_;
};

QPalette DarkPalette() {
  QPalette p(QColor(0xEE, 0xEE, 0xEE), QColor(0x35, 0x35, 0x35));
  p.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
  p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
  p.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
  p.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
  p.setColor(QPalette::Link, QColor(0x35, 0x84, 0xE4));
  return p;
}

// A desktop's font, and the name its case goes by.
struct DesktopFont {
  const char* name;
  const char* family;
  int points;
};

void PrintTo(const DesktopFont& f, std::ostream* os) { *os << f.family << " " << f.points << "pt"; }

// Captions that the layout gives 20 pixels, room for the box alone.
const std::set<std::string> kBoxOnly = {"Chk_Debug", "Chk_Customize"};

// What of the widget's text does not fit its drawing area, or "" when all of it fits.
std::string Overflow(QWidget* w) {
  const QFontMetrics fm(w->font());
  QStyle* style = w->style();
  auto tooWide = [&](const QString& text, int room) -> std::string {
    const int need = fm.horizontalAdvance(text);
    if (need <= room) return {};
    return "\"" + text.toStdString() + "\" needs " + std::to_string(need) + " of " +
           std::to_string(room) + " pixels";
  };
  auto tooHigh = [&](int room) -> std::string {
    if (fm.height() <= room) return {};
    return "a line needs " + std::to_string(fm.height()) + " of " + std::to_string(room) +
           " pixels in height";
  };
  if (auto* label = qobject_cast<QLabel*>(w)) {
    QString text = label->text();
    while (text.endsWith('\n')) text.chop(1);  // a closing line break shows nothing
    const QRect room = label->contentsRect();
    if (label->wordWrap()) {
      const QRect used = fm.boundingRect(room, Qt::TextWordWrap | label->alignment(), text);
      if (used.height() > room.height() || used.width() > room.width())
        return "\"" + text.toStdString() + "\" wraps into " + std::to_string(used.width()) + "x" +
               std::to_string(used.height()) + " in a room of " + std::to_string(room.width()) +
               "x" + std::to_string(room.height());
      return {};
    }
    if (text.isEmpty()) return {};
    if (auto o = tooWide(text, room.width()); !o.empty()) return o;
    return tooHigh(room.height());
  }
  if (auto* button = qobject_cast<QPushButton*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    // Clear of the button's edges by two pixels on each side.
    if (auto o = tooWide(button->text(), room.width() - 4); !o.empty()) return o;
    return tooHigh(room.height());
  }
  if (auto* box = qobject_cast<QCheckBox*>(w)) {
    if (box->text().isEmpty()) return {};
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.text = box->text();
    const QRect room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
    return tooWide(box->text(), room.width());
  }
  if (auto* popup = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox opt;
    opt.initFrom(popup);
    opt.editable = popup->isEditable();
    const QRect room =
        style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, popup);
    for (int i = 0; i < popup->count(); ++i)
      if (auto o = tooWide(popup->itemText(i), room.width()); !o.empty()) return o;
    return tooHigh(room.height());
  }
  if (auto* field = qobject_cast<QLineEdit*>(w)) {
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.lineWidth = field->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &opt, field);
    // The field keeps two pixels clear on each side of its text.
    return tooWide(field->text(), room.width() - 4);
  }
  return {};
}

// Every visible control of the window whose text does not fit, with what does not.
std::vector<std::string> Cut(Window& window) {
  std::vector<std::string> cut;
  for (auto& c : window.Controls()) {
    auto* rc = dynamic_cast<RectControl*>(c.get());
    if (!rc || !rc->NativeWidget() || !rc->NativeWidget()->isVisibleTo(window.NativeContentArea()))
      continue;
    if (kBoxOnly.count(rc->Name())) continue;
    const std::string overflow = Overflow(rc->NativeWidget());
    if (!overflow.empty())
      cut.push_back(window.ClassName() + "." + rc->Name() +
                    (rc->Index() >= 0 ? "(" + std::to_string(rc->Index()) + ")" : "") + ": " +
                    overflow);
  }
  return cut;
}

// Shows pro mode until the end of the test: the pro-mode switch outlives the window.
class ProMode {
 public:
  explicit ProMode(Main& main) : main_(main) { Toggle(); }
  ~ProMode() { Toggle(); }

 private:
  void Toggle() { main_._FileProMode_Action(); }
  Main& main_;
};

class Look : public AppFixture, public testing::WithParamInterface<DesktopFont> {
 protected:
  // Opens the About window modally within the main window and runs `whileOpen` in it.
  void WithAbout(const std::function<void(AboutPage&)>& whileOpen) {
    QTimer::singleShot(0, [&] {
      auto* about = dynamic_cast<AboutPage*>(Window::_GetImplicitWindow("AboutPage.AboutPage"));
      ASSERT_NE(about, nullptr);
      whileOpen(*about);
      about->Close();
    });
    Main::Instance()._About_Action();
  }
};

TEST_P(Look, EveryTextFitsItsControlWhateverTheDesktopFont) {
  QFont font(GetParam().family);
  font.setPointSize(GetParam().points);
  DesktopLook desktop(font, QApplication::palette());
  Main& main = Main::Instance();
  EXPECT_EQ(Cut(main), std::vector<std::string>{});

  // The longest texts the program writes into the window while it runs.
  main.Lbl_COM().SetText("Multiple remote control detected! Please connect only ONE!");
  main.Lbl_ErrMsg().SetText(
      " Line# 1 Line# 2 Line# 3 Line# 4 Line# 5 Line# 6 Line# 7 Line# 8 is empty.");
  main.Txt_RX().SetText("No Feedback Received! Please Check Connection Settings!");
  EXPECT_EQ(Cut(main), std::vector<std::string>{});

  ProMode pro(main);
  ASSERT_TRUE(main.GroupBox_COM().Visible());
  EXPECT_EQ(Cut(main), std::vector<std::string>{}) << "in pro mode";

  Preview& preview = Preview::Instance();
  preview.Show();
  preview.Lbl_PreviewError().SetText("Please enter at least ONE message.");
  EXPECT_EQ(Cut(preview), std::vector<std::string>{});
  preview.Btn_Start_Stop().SetCaption("Stop");
  EXPECT_EQ(Cut(preview), std::vector<std::string>{});
  preview.Close();

  bool shown = false;
  WithAbout([&](AboutPage& about) {
    shown = true;
    EXPECT_EQ(Cut(about), std::vector<std::string>{});
  });
  EXPECT_TRUE(shown);
}

// GNOME's, KDE's and GTK's usual fonts, and a larger one, by what they ask of the toolkit: the
// faces themselves need not be installed for their size to count.
INSTANTIATE_TEST_SUITE_P(DesktopFonts, Look,
                         testing::Values(DesktopFont{"GnomeCantarell11", "Cantarell", 11},
                                         DesktopFont{"KdeNotoSans10", "Noto Sans", 10},
                                         DesktopFont{"GtkSans10", "Sans", 10},
                                         DesktopFont{"LargeDejaVuSans14", "DejaVu Sans", 14}),
                         [](const testing::TestParamInfo<DesktopFont>& font) {
                           return std::string(font.param.name);
                         });

double Luminance(const QColor& c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The colours a widget draws with, where they are not the light design's.
std::vector<std::string> DarkColours(const std::string& what, QWidget* w) {
  std::vector<std::string> out;
  const QPalette& p = w->palette();
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
    if (Luminance(p.color(QPalette::Active, role)) < 0.6)
      out.push_back(what + ": background role " + std::to_string(role) + " is " +
                    p.color(QPalette::Active, role).name().toStdString());
  for (auto role : {QPalette::Text, QPalette::ButtonText})
    if (p.color(QPalette::Active, role) != QColor(Qt::black))
      out.push_back(what + ": text role " + std::to_string(role) + " is " +
                    p.color(QPalette::Active, role).name().toStdString());
  return out;
}

// Every control of the window: light backgrounds, black text, and a label's own colour where
// the program set one.
std::vector<std::string> DarkControls(Window& window) {
  std::vector<std::string> out =
      DarkColours(window.ClassName(), window.NativeContentArea()->window());
  for (auto& c : window.Controls()) {
    auto* rc = dynamic_cast<RectControl*>(c.get());
    if (!rc || !rc->NativeWidget()) continue;
    const std::string what = window.ClassName() + "." + rc->Name();
    for (auto& o : DarkColours(what, rc->NativeWidget())) out.push_back(o);
    if (auto* label = dynamic_cast<Label*>(rc)) {
      const QColor shown =
          rc->NativeWidget()->palette().color(QPalette::Active, QPalette::WindowText);
      if (shown.rgb() != (0xFF000000u | label->TextColor()))
        out.push_back(what + ": text shows in " + shown.name().toStdString());
    }
  }
  return out;
}

class DarkDesktop : public AppFixture {};

TEST_F(DarkDesktop, EveryWindowKeepsBlackTextOnALightWindow) {
  DesktopLook desktop(QApplication::font(), DarkPalette());
  Main& main = Main::Instance();
  ProMode pro(main);
  // The download result sets only the field's background.
  main.Txt_RX().SetBackColor(0x00FF00);
  main.Txt_RX().SetText("Download to Remote Control Successful!");
  main.Lbl_COM().SetTextColor(0xFF0000);
  EXPECT_EQ(DarkControls(main), std::vector<std::string>{});
  EXPECT_EQ(main.Txt_RX().NativeWidget()->palette().color(QPalette::Base),
            QColor(0x00, 0xFF, 0x00));

  Preview& preview = Preview::Instance();
  preview.Show();
  EXPECT_EQ(DarkControls(preview), std::vector<std::string>{});
  preview.Close();

  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* about = dynamic_cast<AboutPage*>(Window::_GetImplicitWindow("AboutPage.AboutPage"));
    ASSERT_NE(about, nullptr);
    shown = true;
    // The links keep their blue, the word mark its light window.
    EXPECT_EQ(DarkControls(*about), std::vector<std::string>{});
    about->Close();
  });
  main._About_Action();
  EXPECT_TRUE(shown);
}

}  // namespace
