// giudizio --print --format png: the picture is the main screen the program
// shows for the same pupil and the same draws, scaled as the page saves it;
// the judgments on it are those of the text form with the same seed; what
// makes no sense for one screen is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <spng.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "console/console.h"
#include "console/cp437.h"
#include "frontends/headless/headless_front_end.h"
#include "present/picture.h"
#include "print_run.h"
#include "programs/main_screen/main_screen.h"
#include "support/screen_testing.h"

namespace giudizio {
namespace {

using testing::AreaText;

using ::testing::HasSubstr;

// Case differs from the keys TypedMainScreen types (DE LUCA against de luca), so a matching
// picture also shows that both ways in settle on the same spelling. A test that needs fixed draws
// adds its own --seed.
const std::vector<std::string> kPupil = {"--print",   "--format", "png",     "--first-name", "niccolò", "--surname",
                                         "DE LUCA",   "--sex",    "m",       "--subject",    "Storia"};

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The PNG's pixels as RGBA bytes, and its size.
struct Decoded {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0, height = 0;
};

Decoded Decode(const std::string& png) {
  Decoded decoded;
  // The deleter frees the context on the early returns too; the context reads from `png` itself,
  // which outlives it here.
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(0), spng_ctx_free);
  if (spng_set_png_buffer(context.get(), png.data(), png.size()) != 0) return decoded;
  spng_ihdr header{};
  if (spng_get_ihdr(context.get(), &header) != 0) return decoded;
  std::size_t size = 0;
  if (spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size) != 0) return decoded;
  decoded.rgba.resize(size);
  // By now rgba already has its full size, so an empty value is returned rather than a buffer of
  // half-decoded pixels.
  if (spng_decode_image(context.get(), decoded.rgba.data(), size, SPNG_FMT_RGBA8, 0) != 0) return {};
  decoded.width = header.width;
  decoded.height = header.height;
  return decoded;
}

// The screen the program itself shows at the main loop's first wait when the
// pupil is typed in its fields, its judgments drawn from the batch runs'
// generator at `start`.
Screens TypedMainScreen(std::uint32_t start) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  auto state = std::make_unique<ProgramState>();
  LoadWordLists(state->lists, state->read_position);
  // One generator serves both the set-up and the loop, so the draws run on in a single sequence
  // from `start`.
  RunningRandom random(start);
  // The whole script is queued first, because nothing can type once MainLoop has control. The text
  // fields end with a carriage return, the sex is a single key.
  front_end.Type(Keys("q" "niccolò\r" "de luca\r" "m" "storia\r"));
  SetUpMainScreen(console, *state, random);
  // Running out of keys is the way out of the loop: the wait that finds the script empty throws,
  // and the screen shown last is the one to compare.
  EXPECT_THROW(MainLoop(console, *state, random), ScriptExhausted);
  return *front_end.last_shown();
}

TEST(PrintPicture, ThePngIsTheProgramsMainScreenScaledAsThePageSavesIt) {
  const PrintRun run = RunPrint(With(kPupil, {"--seed", "4242"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Decoded png = Decode(run.out);
  // A PNG that failed to decode has width 0 and stops the test here, before its pixels are
  // compared.
  ASSERT_EQ(png.width, 1280u);
  ASSERT_EQ(png.height, 960u);

  const Picture picture = DrawPicture(TypedMainScreen(4242));
  const PicturePlacement placement = FitPicture(1280, 960, PixelAspect::kPc43);
  // The picture fills the canvas from corner to corner, so there is no margin whose colour would
  // have to match as well.
  ASSERT_EQ(placement, (PicturePlacement{0, 0, 1280, 960}));
  std::vector<std::uint32_t> expected(1280u * 960u);
  // kRgbaBytes lays the bytes in memory in the order SPNG_FMT_RGBA8 decodes to, so a plain memcpy
  // makes the two buffers comparable.
  ScalePicture(picture, placement, PixelOrder::kRgbaBytes, expected.data(), 1280, 960, 1280);
  std::vector<std::uint8_t> expected_bytes(expected.size() * 4);
  std::memcpy(expected_bytes.data(), expected.data(), expected_bytes.size());
  EXPECT_TRUE(png.rgba == expected_bytes) << "the PNG differs from the program's screen";

  // Another seed draws other judgments, so another picture.
  EXPECT_NE(RunPrint(With(kPupil, {"--seed", "4243"})).out, run.out);
}

TEST(PrintPicture, TheScreenHoldsTheJudgmentsOfTheTextFormWithTheSameSeed) {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  for (const std::uint32_t seed : {0u, 77u, 16777215u}) {
    std::string error;
    const auto student = ScreenStudent({"Niccolò", "De Luca", "m", "storia"}, error);
    ASSERT_TRUE(student) << error;
    // A new generator for each seed, so the draws of one round do not shift those of the next.
    RunningRandom random(seed);
    const TextScreen screen = ComposeMainScreenOf(*student, lists, random).text;
    const PrintRun text = RunPrint({"--print", "--first-name", "niccolò", "--surname", "DE LUCA", "--sex", "m",
                                    "--subject", "Storia", "--seed", std::to_string(seed)});
    ASSERT_EQ(text.status, 0) << text.err;
    // The two areas joined by one newline must equal the whole standard output, so an extra
    // heading or a trailing line in the text form fails here too.
    EXPECT_EQ(AreaText(screen, 4, 19, 3, 48) + "\n" + AreaText(screen, 6, 19, 55, 76), text.out) << seed;
  }
}

TEST(PrintPicture, WhatOneScreenCannotShowIsRefused) {
  struct Case {
    std::vector<std::string> arguments;
    // 2 for arguments that are refused, 1 when they are good but the file cannot be written, as in
    // the last case.
    int status;
    std::string message;
  };
  // "PNG" in capitals gets as far as the missing --sex, so the format's name is taken in either
  // case. A refused value lists its unshowable characters in order, ễ then Ł. "Anna Maria Giovanna
  // Ro" has 22 characters, one over the limit, and "educazione fisica" 17 against 15.
  const Case cases[] = {
      {{"--print", "--format", "png", "--class", "3B.csv"}, 2, "--class non si usa con --format png"},
      {With(kPupil, {"--narrative"}), 2, "--narrative non si usa con --format png"},
      {With(kPupil, {"--synthetic"}), 2, "--synthetic non si usa con --format png"},
      {With(kPupil, {"--count", "2"}), 2, "--count non si usa con --format png"},
      {With(kPupil, {"--plain"}), 2, "--plain non si usa con --format png"},
      {{"--print", "--format", "PNG", "--first-name", "Mario", "--surname", "Rossi", "--subject", "storia"}, 2,
       "manca --sex"},
      {{"--print", "--format", "png", "--first-name", "Ștefan", "--surname", "Łukasz", "--sex", "m", "--subject",
        "storia"},
       2, "--first-name: «Ștefan» ha caratteri che lo schermo del PC non mostra (Ș)"},
      {{"--print", "--format", "png", "--first-name", "Anna", "--surname", "Nguyễn Łukasz", "--sex", "f",
        "--subject", "storia"},
       2, "--surname: «Nguyễn Łukasz» ha caratteri che lo schermo del PC non mostra (ễ Ł)"},
      {{"--print", "--format", "png", "--first-name", "Anna Maria Giovanna Ro", "--surname", "Rossi", "--sex", "f",
        "--subject", "storia"},
       2, "--first-name: per l'immagine il nome può avere al massimo 21 caratteri, come nel programma, non 22."},
      {{"--print", "--format", "png", "--first-name", "Anna", "--surname", "Rossi", "--sex", "f", "--subject",
        "educazione fisica"},
       2, "--subject: per l'immagine la materia può avere al massimo 15 caratteri"},
      {With(kPupil, {"--output", "/nonexistent-folder/giudizio.png"}), 1, "Nessuna immagine scritta."},
  };
  for (const Case& c : cases) {
    const PrintRun run = RunPrint(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_THAT(run.err, HasSubstr(c.message));
  }
  // The longest values the fields take are drawn.
  EXPECT_EQ(RunPrint({"--print", "--format", "png", "--first-name", "Anna Maria Giovanna R", "--surname",
                      "Rossi", "--sex", "f", "--subject", "storia dell'art"})
                .status,
            0);
}

TEST(PrintPicture, APictureIsNeverWrittenOnATerminal) {
  int terminal = -1, other = -1;
  ASSERT_EQ(::openpty(&terminal, &other, nullptr, nullptr, nullptr), 0);
  PrintEnvironment environment;
  // RunPrint collects the output in a string stream, which is no terminal; this descriptor is how
  // the run learns that its output would go to one. `other` is the side of the pair that behaves
  // as a terminal.
  environment.out_fd = other;
  const PrintRun run = RunPrint(kPupil, "", environment);
  ::close(terminal);
  ::close(other);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, HasSubstr("un'immagine non si scrive sul terminale: dai il file con --output"));
}

}  // namespace
}  // namespace giudizio
