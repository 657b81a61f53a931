// A fresh main window whose dialogs are answered by the test: every request is recorded,
// message boxes get the next scripted button (OK when none is left) and file dialogs the next
// scripted path ("" cancels).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <tuple>

#include "TempFolder.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "gui/Dialogs.h"
#include "runtime/Runtime.h"

// One row as the window shows it: text, effect, time, speed and font rows, check state.
using RowState = std::tuple<String, int, int, int, int, int>;

class MainFixture : public testing::Test {
 protected:
  void SetUp() override {
    if (!rt::getAppObject()) _NewAppInstance();
    // Detection runs from this timer; these tests drive the rows alone.
    w.USBnotificationTimer().SetMode(Timer::ModeOff);
    SetDialogHandler([this](const DialogRequest& r) {
      requests.push_back(r);
      DialogAnswer a;
      if (r.kind == DialogRequest::Kind::Message) {
        if (!buttons.empty()) {
          a.button = buttons.front();
          buttons.pop_front();
        }
      } else {
        EXPECT_FALSE(paths.empty()) << "unexpected file dialog";
        if (!paths.empty()) {
          a.path = paths.front();
          paths.pop_front();
        }
      }
      return a;
    });
  }
  void TearDown() override { SetDialogHandler({}); }

  static Main& OpenMain() {
    if (!rt::getAppObject()) _NewAppInstance();
    return Main::Instance();
  }

  // Popups first, through their handlers as a user would set them, then the text.
  void SetRow(int row, const RowState& s) {
    const auto& [text, effect, time, speed, font, state] = s;
    w.Txt_Msg(row).SetText("");
    w.ComboBox_DispEff(row).SetListIndex(effect);
    w.ComboBox_DispTime(row).SetListIndex(time);
    w.ComboBox_ScrollSpd(row).SetListIndex(speed);
    w.ComboBox_FontSize(row).SetListIndex(font);
    w.Txt_Msg(row).SetText(text);
    w.Chk_Msg(row).SetState(state);
  }
  RowState Row(int row) {
    return {w.Txt_Msg(row).Text(),
            w.ComboBox_DispEff(row).ListIndex(),
            w.ComboBox_DispTime(row).ListIndex(),
            w.ComboBox_ScrollSpd(row).ListIndex(),
            w.ComboBox_FontSize(row).ListIndex(),
            w.Chk_Msg(row).State()};
  }
  std::vector<RowState> Rows() {
    std::vector<RowState> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(Row(i));
    return rows;
  }

  std::vector<String> Messages() const {
    std::vector<String> out;
    for (const auto& r : requests)
      if (r.kind == DialogRequest::Kind::Message) out.push_back(r.text);
    return out;
  }
  int FileDialogs(DialogRequest::Kind kind) const {
    int n = 0;
    for (const auto& r : requests) n += r.kind == kind;
    return n;
  }

  bool Save() { return w._FileSave_Action(); }
  bool Open(const std::filesystem::path& p) {
    paths.push_back(p.string());
    return w._FileOpen_Action();
  }

  Main& w = OpenMain();
  std::vector<DialogRequest> requests;
  std::deque<int> buttons;
  std::deque<String> paths;
  testfiles::TempFolder dir;
};

inline constexpr int kHold = 0, kScroll = 1;
