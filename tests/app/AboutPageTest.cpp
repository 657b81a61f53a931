// The About window: shown modal within the main window, fixed, closed by OK, Escape or a link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "app/AboutPage.h"
#include "app/App.h"
#include "app/Main.h"
#include "gui/ShowURL.h"

namespace {

class About : public AppFixture {
 protected:
  // Chooses About in the main window and runs `whileOpen` once the modal window shows.
  // Returns the handler's result; the window has closed by then.
  bool ChooseAbout(const std::function<void(AboutPage&)>& whileOpen) {
    Main& main = Main::Instance();
    bool ran = false;
    // The handler is queued with a zero-delay timer because _About_Action returns only after the
    // modal window has closed. The queued call runs inside that window's event loop, once the
    // window is registered.
    QTimer::singleShot(0, [&] {
      auto* about = dynamic_cast<AboutPage*>(Window::_GetImplicitWindow("AboutPage.AboutPage"));
      ASSERT_NE(about, nullptr);
      ran = true;
      whileOpen(*about);
      if (!about->IsClosed()) about->Close();  // never leave the test hanging
    });
    bool result = main._About_Action();
    // ran stays false when no window was found, since ASSERT_NE leaves the lambda before ran is
    // set.
    EXPECT_TRUE(ran);
    // A closed About window must no longer be the registered implicit window, so the next showing
    // builds a new one.
    EXPECT_EQ(Window::_GetImplicitWindow("AboutPage.AboutPage"), nullptr);
    return result;
  }
};

TEST_F(About, IsAFixedModalDialogWithItsTexts) {
  bool result = ChooseAbout([](AboutPage& about) {
    QWidget* top = about.NativeContentArea()->window();
    EXPECT_TRUE(top->isModal());
    EXPECT_EQ(about.Width(), 540);
    EXPECT_EQ(about.Height(), 400);
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(top->minimumSize(), top->maximumSize());
    EXPECT_FALSE(top->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(about.Title(), "About");
    EXPECT_EQ(about.Lbl_Version().Text(), "Version: " + App::Instance()->ShortVersion());
    EXPECT_EQ(about.Lbl_SWName().Text(), "Software Name: Tarrowick Display Editor");
    EXPECT_EQ(about.Lbl_CompanyName().Text(), "Company Name: Tarrowick");
    EXPECT_EQ(about.Label_ProductLink().Text(), AboutPage::kProductLink);
    EXPECT_EQ(about.Label_CompanyLink().Text(), AboutPage::kCompanyLink);
    EXPECT_EQ(about.Label_ProductLink().TextColor(), 0x0000FFu);
    // OK is marked as the window's cancel button and not as its default button.
    EXPECT_TRUE(about.PushButton_Ok().Cancel());
    EXPECT_FALSE(about.PushButton_Ok().Default());
    EXPECT_TRUE(about.Canvas1().Backdrop());  // the logo
    about.PushButton_Ok().Push();
    EXPECT_TRUE(about.IsClosed());
  });
  // Closing by OK makes _About_Action give false.
  EXPECT_FALSE(result);
}

TEST_F(About, EachShowingIsANewWindowWithItsVersionLine) {
  ChooseAbout([](AboutPage& about) {
    // The stale text is set on the first window only, so the second showing must bring back the
    // real version line.
    about.Lbl_Version().SetText("stale");
    about.PushButton_Ok().Push();
  });
  ChooseAbout([](AboutPage& about) {
    EXPECT_EQ(about.Lbl_Version().Text(), "Version: " + App::Instance()->ShortVersion());
    about.PushButton_Ok().Push();
  });
}

TEST_F(About, EscapeCloses) {
  ChooseAbout([](AboutPage& about) {
    QTest::keyClick(about.NativeContentArea()->window(), Qt::Key_Escape);
    EXPECT_TRUE(about.IsClosed());
  });
}

TEST_F(About, PointingAtALinkUnderlinesItAndShowsTheHand) {
  ChooseAbout([](AboutPage& about) {
    Label& link = about.Label_CompanyLink();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(link.NativeWidget(), &enter);
    EXPECT_TRUE(link.Underline());
    EXPECT_EQ(link.NativeWidget()->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link.NativeWidget(), &leave);
    EXPECT_FALSE(link.Underline());
    EXPECT_EQ(link.NativeWidget()->cursor().shape(), Qt::ArrowCursor);
    about.PushButton_Ok().Push();
  });
}

TEST_F(About, ClickingALinkOpensItsAddressThenCloses) {
  // Each link is checked in turn, each with its own record of opened addresses.
  for (bool product : {true, false}) {
    std::vector<String> opened;
    // The handler records each address that would be shown, so the test can read back what was
    // opened.
    SetShowURLHandler([&](const String& url) { opened.push_back(url); });
    ChooseAbout([&](AboutPage& about) {
      Label& link = product ? about.Label_ProductLink() : about.Label_CompanyLink();
      QTest::mouseClick(link.NativeWidget(), Qt::LeftButton);
      EXPECT_TRUE(about.IsClosed());
    });
    // The handler is cleared before opened goes out of scope, because the lambda captures opened
    // by reference.
    SetShowURLHandler({});
    // Exactly one address is opened per click, and it is the clicked link's own.
    EXPECT_EQ(opened,
              std::vector<String>{product ? AboutPage::kProductLink : AboutPage::kCompanyLink});
  }
}

}  // namespace
