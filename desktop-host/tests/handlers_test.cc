// The host's own handlers against a recording shell: which events show, focus, hide or exit.
#include <gtest/gtest.h>

#include "app/handlers.hpp"

namespace tessaly::host::app {
namespace {

using platform::ButtonState;
using platform::MouseButton;

// Each call is logged before its result is returned, so failed calls show up in the log too.
struct FakeWindow : platform::Window {
  std::string* log;
  bool fail = false;
  explicit FakeWindow(std::string* l) : log(l) {}
  bool show() override { return *log += "show;", !fail; }
  bool hide() override { return *log += "hide;", !fail; }
  bool focus() override { return *log += "focus;", !fail; }
};

// Records what the handlers ask for. window points at this object's own log, so a copied shell
// would still write to the first one's log; the tests build a fresh shell for each case instead.
struct FakeShell : platform::Shell {
  std::string log;
  FakeWindow window{&log};
  bool has_main = true;
  bool tray_fails = false;
  std::optional<int> exit_code;
  platform::TraySpec tray;

  platform::Window* find_window(std::string_view label) override {
    // The condition groups as (has_main && label == "main"), so any other label finds nothing.
    return has_main && label == "main" ? &window : nullptr;
  }
  bool has_window_icon() const override { return true; }
  Status create_tray(platform::TraySpec spec) override {
    // The spec is kept even when creation is set to fail.
    tray = std::move(spec);
    if (tray_fails) return make_error(ErrorCode::unavailable, "no tray");
    return ok_status();
  }
  // Only records the code, so the test runs on. An empty exit_code means exit was not called,
  // which differs from a call with 0.
  void exit(int code) override { exit_code = code; }
};

// A click delivers a press and a release; acting on both would show the window twice.
TEST(TrayClick, OnlyTheLeftButtonsReleaseShowsThenFocuses) {
  const struct {
    MouseButton button;
    ButtonState state;
    std::string_view log;
  } cases[] = {
      {MouseButton::left, ButtonState::released, "show;focus;"}, {MouseButton::left, ButtonState::pressed, ""},
      {MouseButton::right, ButtonState::released, ""},           {MouseButton::right, ButtonState::pressed, ""},
      {MouseButton::middle, ButtonState::released, ""},          {MouseButton::other, ButtonState::released, ""},
  };
  for (const auto& c : cases) {
    FakeShell shell;
    on_tray_click(shell, {c.button, c.state});
    // Scoped enums have no stream output of their own, hence the casts.
    EXPECT_EQ(shell.log, c.log) << static_cast<int>(c.button) << "/" << static_cast<int>(c.state);
    EXPECT_FALSE(shell.exit_code);
  }
}

// Ids match by exact case: "Show" does nothing, while "show" shows and focuses.
TEST(TrayMenu, ShowShowsAndFocusesQuitExitsWithZeroOthersAreIgnored) {
  const struct {
    std::string_view id;
    std::string_view log;
    std::optional<int> exit_code;
  } cases[] = {
      {"show", "show;focus;", std::nullopt},
      {"quit", "", 0},
      {"Show", "", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    FakeShell shell;
    on_menu(shell, c.id);
    EXPECT_EQ(shell.log, c.log) << c.id;
    EXPECT_EQ(shell.exit_code, c.exit_code) << c.id;
  }
}

// With no main window both entry points must return quietly, without calling show or focus.
TEST(ShowMain, IgnoresAMissingWindowAndFailedSteps) {
  FakeShell missing;
  missing.has_main = false;
  show_main(missing);
  on_second_instance(missing);
  EXPECT_EQ(missing.log, "");

  FakeShell failing;
  failing.window.fail = true;
  on_second_instance(failing);
  EXPECT_EQ(failing.log, "show;focus;");  // a failed show does not stop the focus request
}

TEST(CloseHandler, HidesAndKeepsTheWindowEvenWhenHidingFails) {
  FakeShell shell;
  // True keeps the window open. It must stay true when hide fails, or the close would go ahead.
  EXPECT_TRUE(on_close_requested(shell.window));
  shell.window.fail = true;
  EXPECT_TRUE(on_close_requested(shell.window));
  EXPECT_EQ(shell.log, "hide;hide;");
}

TEST(TraySetUp, BuildsTheTwoEntriesInOrderAndRoutesTheirChoices) {
  FakeShell shell;
  ASSERT_TRUE(set_up_tray(shell));
  // Fatal, because the lines below index both entries.
  ASSERT_EQ(shell.tray.menu.size(), 2u);
  EXPECT_EQ(shell.tray.menu[0].id, "show");
  EXPECT_EQ(shell.tray.menu[0].text, "显示主窗口");
  EXPECT_EQ(shell.tray.menu[1].id, "quit");
  EXPECT_EQ(shell.tray.menu[1].text, "退出");
  EXPECT_TRUE(shell.tray.with_icon);
  // The callbacks run after set_up_tray has returned, so they must not refer to its locals. The
  // click accounts for the whole log, as quit only sets the exit code.
  shell.tray.on_click({MouseButton::left, ButtonState::released});
  shell.tray.on_menu("quit");
  EXPECT_EQ(shell.log, "show;focus;");
  EXPECT_EQ(shell.exit_code, 0);

  FakeShell broken;
  broken.tray_fails = true;
  // A create_tray error has to reach the caller.
  EXPECT_FALSE(set_up_tray(broken));
}

}  // namespace
}  // namespace tessaly::host::app
