// A termination request while the error box shows, sent to the program alone
// as `kill PID` sends it: the program ends with status 1, as for a dismissed
// box, its box goes with it, and nothing it started is left behind, whichever
// box shows.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/window/WindowFixture.h"

namespace {

class SignalDuringBoxTest : public WindowFixture, public ::testing::WithParamInterface<std::tuple<Server, int>> {
 protected:
  SignalDuringBoxTest() : WindowFixture(std::get<0>(GetParam())) {}
};

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

TEST_P(SignalDuringBoxTest, EndsTheProgramAndItsBoxWithStatusOne) {
  folder.WriteMap(kUnknownSymbolMap);
  Start();
  const XWindowId box = program->WaitForErrorBox();
  ASSERT_NE(box, 0u) << "no box titled \"" << kErrorTitle << "\"; " << program->Describe();
  const std::vector<pid_t> started = ExpectBoxProcesses();

  program->process().Signal(std::get<1>(GetParam()));
  EXPECT_EQ(program->process().WaitForExit(Millis(5000)), 1) << program->Describe();
  EXPECT_TRUE(PollUntil(Millis(3000), [&] { return !x.Exists(box); })) << "the box outlived the program";
  for (const pid_t pid : started) {
    const std::string command = Joined(CommandLineOf(pid));
    EXPECT_TRUE(PollUntil(Millis(3000), [&] { return ProcessEnded(pid); })) << "left behind: " << command;
  }
}

std::string RowName(const ::testing::TestParamInfo<SignalDuringBoxTest::ParamType>& info) {
  const auto [server, signal] = info.param;
  const std::string box = server == Server::kUsual                ? "SdlBox"
                          : server == Server::kWaylandWithZenity ? "ZenityBox"
                                                                  : "OwnBox";
  return std::string(signal == SIGTERM ? "Term" : "Interrupt") + "To" + box + ServerName(server);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SignalDuringBoxTest,
                         ::testing::Combine(::testing::Values(Server::kUsual, Server::kBuiltinFontsOnly, Server::kWayland,
                                                              Server::kWaylandWithZenity),
                                            ::testing::Values(SIGTERM, SIGINT)),
                         RowName);

}  // namespace
