// The program's flow and its main loop.
#include "app/program.h"

#include "compose/narrative.h"
#include "compose/synthetic.h"
#include "screens/exit_dialog.h"
#include "screens/layout.h"
#include "screens/student_entry.h"
#include "title/intro_text.h"
#include "title/title_sequence.h"

namespace giudizio {

namespace {

constexpr std::int16_t kMenuShown = -1;
constexpr std::int16_t kMenuHidden = 0;

constexpr std::int16_t kEsc = 27;
constexpr std::int16_t kNarrativeKey = '1';  // F1 types it too
constexpr std::int16_t kSyntheticKey = '2';
constexpr std::int16_t kPupilKey = '3';
constexpr std::int16_t kSubjectKey = '4';

// The two compositions, each recorded with the pupil it was written for.
void NewNarrative(Console& console, ProgramState& state, IndexSource& random) {
  ComposeNarrative(console, state.composer, state.lists, state.student, random);
  state.composed_for.narrative = state.student;
  ++state.composed_for.narratives;
}

void NewSynthetic(Console& console, ProgramState& state, IndexSource& random) {
  ComposeSynthetic(console, state.composer, state.synthetic, state.lists, state.student, random);
  state.composed_for.synthetic = state.student;
  ++state.composed_for.synthetics;
}

}  // namespace

void SetUpMainScreen(Console& console, ProgramState& state, IndexSource& random) {
  console.Bell();
  // Keys typed during the title and the presentation are not discarded: the
  // first of them answers this wait at once.
  console.ReadKey();
  console.SetTextScreen();
  console.ClearScreen();
  DrawStatusFrame(console, state.student);
  AskStudent(console, state.student, state.edit_result);
  AskSubject(console, state.student, state.edit_result);
  ComposeMainScreen(console, state, random);
}

void ComposeMainScreen(Console& console, ProgramState& state, IndexSource& random) {
  // DrawPanels clears the whole screen, so the status frame is drawn again.
  DrawPanels(console);
  DrawStatusFrame(console, state.student);
  NewNarrative(console, state, random);
  NewSynthetic(console, state, random);
}

void MainLoop(Console& console, ProgramState& state, IndexSource& random) {
  MainLoopState& loop = state.loop;
  for (;;) {
    // Keys typed while the last command ran are dropped.
    console.DiscardKeys();
    loop.key_code = console.ReadKey();
    loop.menu_visible = static_cast<std::int16_t>(~loop.menu_visible);
    // Ctrl+A to Ctrl+D never show the menu.
    if (loop.key_code > 0 && loop.key_code < 5) loop.menu_visible = kMenuHidden;

    switch (loop.key_code) {
      case kEsc:
        HideMenu(console);
        ExitDialog(console, loop.restart_flag);
        loop.menu_visible = kMenuHidden;
        if (loop.restart_flag == 1) return;
        break;
      case kNarrativeKey:
        loop.menu_visible = kMenuHidden;
        NewNarrative(console, state, random);
        break;
      case kSyntheticKey:
        loop.menu_visible = kMenuHidden;
        NewSynthetic(console, state, random);
        break;
      case kPupilKey:
        loop.menu_visible = kMenuShown;
        AskStudent(console, state.student, state.edit_result);
        break;
      case kSubjectKey:
        loop.menu_visible = kMenuShown;
        AskSubject(console, state.student, state.edit_result);
        break;
      default:
        break;
    }

    if (loop.menu_visible == kMenuShown) {
      ShowMenu(console);
    } else {
      HideMenu(console);
    }
  }
}

void RunProgram(Console& console, ProgramState& state, RandomState& random_state, const WordLists* words) {
  ClockRandom random(random_state, console);
  for (;;) {
    TitleSequence(console);
    IntroText(console, state.lists, state.read_position);
    if (words != nullptr) state.lists = *words;
    SetUpMainScreen(console, state, random);
    MainLoop(console, state, random);
    // RICOMINCIO: no dialog or composition is running now.
    ClearProgramState(state);
  }
}

int RunUntilEnd(Console& console, ProgramState& state, RandomState& random_state, const WordLists* words) {
  try {
    RunProgram(console, state, random_state, words);
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace giudizio
