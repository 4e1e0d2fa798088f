// One fuzz case: the fuzzer's bytes read as a run of the program, as what a
// terminal sends to the key decoder, or as a class roster. Each returns the first fault it finds, or
// "" when the case holds; the libFuzzer targets crash on a fault, and the
// regression test replays the saved cases through the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace giudizio::hardening {

// The bytes as clock readings, the generator's start and a stream of keys (PC
// key strokes, groups typed together and terminal bytes through the key
// decoder), fed to the whole headless program, checked at every wait.
std::string FuzzProgramCase(const std::uint8_t* data, std::size_t size);

// The bytes as terminal input in timed chunks, fed to the key decoder (UTF-8
// or an 8-bit code page, with extra sequences, awaiting the terminal's name
// or not); checks every key it gives,
// that no input waits for ever, and that the keys do not depend on how the
// same bytes were split into reads.
std::string FuzzKeyDecoderCase(const std::uint8_t* data, std::size_t size);

// The bytes as a roster file (the first byte says whether the narrative is
// asked for and whether --subject is given), read as --print --class reads
// it: pupils or errors, never neither; every error one line "f.csv:..." of UTF-8;
// every pupil's values in the batch form; the pupils' judgments within their
// panels' widths.
std::string FuzzRosterCase(const std::uint8_t* data, std::size_t size);

// The bytes as a spreadsheet (the first byte says whether its parts make an
// .xlsx, an .ods or another zip, or are a file themselves, which sheet is
// asked for and whether the narrative is): read as rows, never out of order,
// every cell UTF-8, within the sheet's limits; read as a roster, pupils or
// errors that name the file, at most the listed bad lines.
std::string FuzzSpreadsheetCase(const std::uint8_t* data, std::size_t size);

}  // namespace giudizio::hardening
