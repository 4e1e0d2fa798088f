// The main screen on a console that shows nothing.
#include "programs/main_screen/main_screen.h"

#include <memory>

#include "app/program.h"
#include "batch/quoted.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/utf8.h"
#include "frontends/headless/headless_front_end.h"
#include "screens/field_rules.h"

namespace giudizio {
namespace {

// Fits one pupil to the PC's screen and composes the main screen in memory. ScreenStudent goes
// through the table of fields, turns each value from UTF-8 into code page 437 and checks its
// length. The record it returns has the form ComposeMainScreenOf expects, which puts it with the
// word lists into a fresh program state and composes on a headless console.
struct ScreenField {
  const char* option;
  std::string StudentRecord::*value;
  int length;
  const char* what;
};

constexpr ScreenField kScreenFields[] = {
    {"--first-name", &StudentRecord::first_name, kNameFieldLength, "il nome"},
    {"--surname", &StudentRecord::surname, kNameFieldLength, "il cognome"},
    {"--subject", &StudentRecord::subject, kSubjectFieldLength, "la materia"},
};

// The characters of `utf8` that code page 437 lacks, each once, in order.
std::string Missing(std::string_view utf8) {
  std::string missing;
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    const std::string_view character = utf8.substr(0, step.used);
    if (!Utf8ToCp437(character) && missing.find(character) == std::string::npos) {
      if (!missing.empty()) missing += ' ';
      missing += character;
    }
    // The loop relies on DecodeUtf8 using at least one byte of a text that isn't empty; with none
    // it would not end.
    utf8.remove_prefix(step.used);
  }
  return missing;
}

}  // namespace

std::optional<StudentRecord> ScreenStudent(const StudentRecord& batch, std::string& error) {
  // Starts as a copy so that what the table doesn't list, such as the sex, passes through
  // unchanged.
  StudentRecord screen = batch;
  for (const ScreenField& field : kScreenFields) {
    const std::string& value = batch.*field.value;
    const std::optional<std::string> cp437 = Utf8ToCp437(value);
    if (!cp437) {
      error = std::string(field.option) + ": " + Quoted(value) + " ha caratteri che lo schermo del PC non mostra (" +
              Missing(value) + "): per l'immagine scrivi " + field.what +
              " con le lettere che lo schermo ha, come nel programma (per esempio Stefan per Ștefan).";
      return std::nullopt;
    }
    // Measured after the conversion, where each character is one byte: "é" takes two bytes in
    // UTF-8 but counts once here.
    if (static_cast<int>(cp437->size()) > field.length) {
      error = std::string(field.option) + ": per l'immagine " + field.what + " può avere al massimo " +
              std::to_string(field.length) + " caratteri, come nel programma, non " +
              std::to_string(cp437->size()) + ".";
      return std::nullopt;
    }
    screen.*field.value = *cp437;
  }
  return screen;
}

Screens ComposeMainScreenOf(const StudentRecord& student, const WordLists& lists, IndexSource& random) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  // The word lists make the state a few tens of kilobytes: on the heap.
  auto state = std::make_unique<ProgramState>();
  // ComposeMainScreen receives the lists and the pupil only through the state, so both are set
  // before the call.
  state->lists = lists;
  state->student = student;
  console.SetTextScreen();
  console.ClearScreen();
  ComposeMainScreen(console, *state, random);
  return console.screens();
}

}  // namespace giudizio
