// The spreadsheet, written in libxlsxwriter's constant-memory mode: row by
// row into its own temporary file, the strings inline, so that a class of
// any size takes little memory.
#include "batch_native/xlsx_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "batch/class_table.h"
#include "batch/write_judgments.h"
#include "batch_native/xlsx_library.h"

namespace giudizio {

namespace {

// An unnamed file in the temporary folder, gone when closed; `path` opens it
// again by name (/proc/self/fd/N) for the library, which writes by name.
// Where the folder has no unnamed files, a named one, removed at once after.
class ScratchFile {
 public:
  ScratchFile() {
    const char* folder = std::getenv("TMPDIR");
    const std::string dir = folder && *folder ? folder : "/tmp";
    fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      path_ = "/proc/self/fd/" + std::to_string(fd_);
      if (::access(path_.c_str(), W_OK) == 0) return;
      ::close(fd_);
      fd_ = -1;
    }
    std::string name = dir + "/giudizio-xlsx-XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0) {
      path_ = name;
      named_ = true;
    } else {
      error_ = errno;
    }
  }
  ~ScratchFile() {
    if (named_) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  int Fd() const { return fd_; }
  int Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  int error_ = 0;
  bool named_ = false;
  std::string path_;
};

// A column's width in characters: its widest cell's line, within bounds.
double Width(std::size_t characters, double least, double most) {
  return std::clamp(static_cast<double>(characters) + 2.0, least, most);
}

std::size_t WidestLine(std::string_view utf8) {
  std::size_t widest = 0, current = 0;
  for (const char c : utf8) {
    if (c == '\n') {
      widest = std::max(widest, current);
      current = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++current;  // one character a leading byte
    }
  }
  return std::max(widest, current);
}

// The lines a cell takes in a column `width` characters wide: each of its
// lines, wrapped at the width.
std::size_t ShownLines(std::string_view utf8, double width) {
  const auto room = static_cast<std::size_t>(std::max(width - 2.0, 1.0));
  std::size_t lines = 0, current = 0;
  for (const char c : utf8) {
    if (c == '\n') {
      lines += std::max<std::size_t>(1, (current + room - 1) / room);
      current = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++current;
    }
  }
  return lines + std::max<std::size_t>(1, (current + room - 1) / room);
}

// A row's height in points for its tallest cell: Calc keeps a row at one
// line unless told, whatever its wrapped cells hold.
constexpr double kLinePoints = 15.0;
constexpr double kMostRowPoints = 409.0;  // the most a row may be

}  // namespace

std::string WriteXlsx(const BatchOutput& output, const Roster& roster, const WordLists& lists, IndexSource& random,
                      const std::function<bool(std::string_view)>& write) {
  const std::vector<JudgmentColumn> judgment_columns = JudgmentColumns(output);
  const std::size_t columns = roster.columns.size() + judgment_columns.size();
  if (columns > kXlsxMaxColumns)
    return "il foglio di calcolo avrebbe " + ItalianNumber(columns) + " colonne, più delle " +
           ItalianNumber(kXlsxMaxColumns) + " che può avere: scegli un --count più piccolo.";
  std::string missing;
  const XlsxLibrary* xlsx = LoadXlsxLibrary(missing);
  if (xlsx == nullptr) return missing;
  ScratchFile scratch;
  if (scratch.Fd() < 0)
    return "non riesco a creare un file temporaneo (" + std::generic_category().message(scratch.Error()) + ").";

  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = xlsx->workbook_new_opt(scratch.Path().c_str(), &options);
  if (workbook == nullptr) return "non riesco a preparare il foglio di calcolo.";
  lxw_worksheet* sheet = xlsx->workbook_add_worksheet(workbook, "Giudizi");
  lxw_format* header = xlsx->workbook_add_format(workbook);
  xlsx->format_set_bold(header);
  xlsx->format_set_align(header, LXW_ALIGN_VERTICAL_TOP);
  lxw_format* cell = xlsx->workbook_add_format(workbook);
  xlsx->format_set_text_wrap(cell);
  xlsx->format_set_align(cell, LXW_ALIGN_VERTICAL_TOP);
  // The panel form keeps its straight edges only in a font of equal widths.
  lxw_format* panel = xlsx->workbook_add_format(workbook);
  xlsx->format_set_text_wrap(panel);
  xlsx->format_set_align(panel, LXW_ALIGN_VERTICAL_TOP);
  xlsx->format_set_font_name(panel, "Liberation Mono");

  // The widths, set before the first row as the constant-memory mode needs.
  std::vector<double> widths;
  for (std::size_t k = 0; k < roster.columns.size(); ++k) {
    std::size_t widest = WidestLine(roster.columns[k]);
    for (const RosterPupil& pupil : roster.pupils)
      if (k < pupil.cells.size()) widest = std::max(widest, WidestLine(pupil.cells[k]));
    widths.push_back(Width(widest, 8, 30));
    xlsx->worksheet_set_column(sheet, static_cast<lxw_col_t>(k), static_cast<lxw_col_t>(k), widths.back(), cell);
  }
  for (std::size_t k = 0; k < judgment_columns.size(); ++k) {
    const JudgmentColumn& judgment = judgment_columns[k];
    widths.push_back(judgment.plain ? 70 : judgment.narrative ? 50 : 26);
    const auto column = static_cast<lxw_col_t>(roster.columns.size() + k);
    xlsx->worksheet_set_column(sheet, column, column, widths.back(), judgment.plain ? cell : panel);
  }

  lxw_error failed = LXW_NO_ERROR;
  auto put = [&](lxw_row_t row, std::size_t column, std::string_view text, lxw_format* format) {
    if (failed != LXW_NO_ERROR || text.empty()) return;
    failed = xlsx->worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column), std::string(text).c_str(), format);
  };
  for (std::size_t k = 0; k < roster.columns.size(); ++k) put(0, k, roster.columns[k], header);
  for (std::size_t k = 0; k < judgment_columns.size(); ++k)
    put(0, roster.columns.size() + k, judgment_columns[k].name, header);
  xlsx->worksheet_freeze_panes(sheet, 1, 0);

  std::vector<std::string_view> cells;
  const std::size_t per_round = JudgmentColumnsPerRound(output);
  lxw_row_t row = 0;
  std::size_t lines = 1;  // the tallest cell's of the row
  ComposeJudgments(output, roster.pupils, lists, random,
                   [&](const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments) {
                     if (round == 0) {
                       ++row;
                       lines = 1;
                       for (std::size_t k = 0; k < pupil.cells.size(); ++k) {
                         put(row, k, pupil.cells[k], cell);
                         if (k < widths.size()) lines = std::max(lines, ShownLines(pupil.cells[k], widths[k]));
                       }
                     }
                     JudgmentCells(output, judgments, cells);
                     for (std::size_t k = 0; k < cells.size(); ++k) {
                       const std::size_t index = round * per_round + k;
                       const std::size_t column = roster.columns.size() + index;
                       put(row, column, cells[k], judgment_columns[index].plain ? cell : panel);
                       lines = std::max(lines, ShownLines(cells[k], widths[column]));
                     }
                     // The row is still the library's current one until the next begins.
                     if (round + 1 == output.count && lines > 1 && failed == LXW_NO_ERROR)
                       failed = xlsx->worksheet_set_row(sheet, row,
                                                  std::min(kLinePoints * static_cast<double>(lines), kMostRowPoints),
                                                  nullptr);
                     return failed == LXW_NO_ERROR;
                   });
  const lxw_error closed = xlsx->workbook_close(workbook);
  if (failed != LXW_NO_ERROR) return std::string("non riesco a scrivere il foglio di calcolo (") + xlsx->lxw_strerror(failed) + ").";
  if (closed != LXW_NO_ERROR) return std::string("non riesco a scrivere il foglio di calcolo (") + xlsx->lxw_strerror(closed) + ").";

  std::array<char, 1 << 16> piece{};
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(scratch.Fd(), piece.data(), piece.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return "non riesco a rileggere il foglio di calcolo (" + std::generic_category().message(errno) + ").";
    if (got == 0) break;
    if (!write(std::string_view(piece.data(), static_cast<std::size_t>(got)))) break;
    offset += got;
  }
  return "";
}

}  // namespace giudizio
