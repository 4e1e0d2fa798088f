// The input pump on pipes and a clock that stands still: keys reach the
// keyboard, a lone Esc is told from Alt+key by the time waited, the wake-up
// descriptor is served, and a closed input ends the run.
#include "frontends/terminal/input/input_pump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "frontends/terminal/terminal_interfaces.h"

namespace giudizio {
namespace {

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    read_end = fds[0];
    write_end = fds[1];
  }
  ~Pipe() {
    if (read_end >= 0) close(read_end);
    CloseWrite();
  }
  void Write(const std::string& bytes) const { ASSERT_EQ(write(write_end, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void CloseWrite() {
    if (write_end >= 0) close(write_end);
    write_end = -1;
  }
};

std::int64_t Frozen() { return 5'000'000'000; }

TEST(InputPump, KeysThatHaveArrivedAreDeliveredWithoutWaiting) {
  Pipe in;
  InputPump pump(in.read_end, Frozen);
  in.Write("ab");
  Keyboard keyboard;
  pump.WaitForKeys(keyboard, 0);
  EXPECT_EQ(keyboard.TakeForPoll(), "a");
  EXPECT_EQ(keyboard.TakeForPoll(), "b");
  EXPECT_FALSE(keyboard.HasKey());
}

TEST(InputPump, ALoneEscEndsItsWaitEvenOnAStoppedClock) {
  Pipe in;
  InputPump pump(in.read_end, Frozen);
  in.Write("\x1b");
  Keyboard keyboard;
  pump.WaitForKeys(keyboard, -1);  // would hang if the Esc wait counted only the clock
  ASSERT_TRUE(keyboard.HasKey());
  EXPECT_EQ(keyboard.TakeForRead(), 27);
}

TEST(InputPump, KeysReadDuringAPauseComeWithTheNextWait) {
  Pipe in;
  InputPump pump(in.read_end, Frozen);
  in.Write("x");
  pump.Pause(20);
  Keyboard keyboard;
  EXPECT_FALSE(keyboard.HasKey());
  pump.WaitForKeys(keyboard, 0);
  EXPECT_EQ(keyboard.TakeForPoll(), "x");
}

TEST(InputPump, TheWakeUpDescriptorIsServed) {
  Pipe in, wake;
  InputPump pump(in.read_end, Frozen);
  int woken = 0;
  pump.SetWakeFd(wake.read_end, [&] {
    char byte;
    ASSERT_EQ(read(wake.read_end, &byte, 1), 1);
    ++woken;
  });
  wake.Write("!");
  Keyboard keyboard;
  pump.WaitForKeys(keyboard, 50);
  EXPECT_EQ(woken, 1);
  EXPECT_FALSE(keyboard.HasKey());
}

TEST(InputPump, AClosedInputEndsTheRun) {
  Pipe in;
  InputPump pump(in.read_end, Frozen);
  in.CloseWrite();
  Keyboard keyboard;
  EXPECT_THROW(pump.WaitForKeys(keyboard, 100), TerminalLost);
}

}  // namespace
}  // namespace giudizio
