// The entries of a zip file (a spreadsheet is one), read in the page: the
// central directory at the file's end names every entry, its method and
// where its data starts; an entry's bytes are handed on in pieces, stored
// ones as they are, deflated ones inflated with the browser's own
// DecompressionStream a small slice at a time, so that an entry that
// inflates to far more than its zip says is never held whole: whoever takes
// the pieces stops when it has had enough. What the entries mean is the
// class layer's (batch/sheet_reader.h). Spreadsheets are small and never
// zip64, so a zip64 file is refused rather than half read.
var giudizioZip = (function () {
  "use strict";

  // A fault as the class layer names it (ZipFaultMessage): "zip" not a
  // whole zip, "indice" a directory that does not match the file,
  // "password", "compressione", and "" a part that does not inflate.
  class ZipError extends Error {
    constructor(fault) { super("zip: " + fault); this.fault = fault; }
  }

  const u16 = (b, at) => b[at] | (b[at + 1] << 8);
  const u32 = (b, at) => (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)) >>> 0;

  // The end-of-central-directory record: the last one, found from the end
  // (a comment of up to 65535 bytes may follow it).
  function endRecord(bytes) {
    const last = Math.max(0, bytes.length - 22 - 65535);
    for (let at = bytes.length - 22; at >= last; --at) {
      if (u32(bytes, at) === 0x06054b50) return at;
    }
    throw new ZipError("zip");
  }

  const utf8 = new TextDecoder("utf-8");
  const cp437Names = new TextDecoder("latin1");

  // name -> { method, compressedSize, dataStart, encrypted }
  function entries(bytes) {
    const end = endRecord(bytes);
    const count = u16(bytes, end + 10);
    let at = u32(bytes, end + 16);
    const found = new Map();
    for (let i = 0; i < count; ++i) {
      if (at + 46 > bytes.length || u32(bytes, at) !== 0x02014b50) throw new ZipError("indice");
      const flags = u16(bytes, at + 8);
      const method = u16(bytes, at + 10);
      const compressedSize = u32(bytes, at + 20);
      const size = u32(bytes, at + 24);
      const nameLength = u16(bytes, at + 28);
      const extraLength = u16(bytes, at + 30);
      const commentLength = u16(bytes, at + 32);
      const local = u32(bytes, at + 42);
      if (compressedSize === 0xffffffff || size === 0xffffffff || local === 0xffffffff) throw new ZipError("zip64");
      const nameBytes = bytes.subarray(at + 46, at + 46 + nameLength);
      const name = (flags & 0x800 ? utf8 : cp437Names).decode(nameBytes);
      if (local + 30 > bytes.length || u32(bytes, local) !== 0x04034b50) throw new ZipError("indice");
      const dataStart = local + 30 + u16(bytes, local + 26) + u16(bytes, local + 28);
      if (dataStart + compressedSize > bytes.length) throw new ZipError("zip");
      found.set(name, { method, compressedSize, dataStart, encrypted: (flags & 1) !== 0 });
      at += 46 + nameLength + extraLength + commentLength;
    }
    return found;
  }

  // A deflated slice inflates to at most about a thousand times its size:
  // 4 KiB in is at most some 4 MiB out before the taker is asked again.
  const SLICE = 4096;
  const PIECE = 1 << 16;

  // Hands the bytes of `entry` to `take(piece)` in order until it returns false.
  async function stream(bytes, entry, take) {
    if (entry.encrypted) throw new ZipError("password");
    const data = bytes.subarray(entry.dataStart, entry.dataStart + entry.compressedSize);
    if (entry.method === 0) {
      for (let at = 0; at < data.length; at += PIECE) if (!take(data.subarray(at, at + PIECE))) return;
      return;
    }
    if (entry.method !== 8) throw new ZipError("compressione");
    const inflater = new DecompressionStream("deflate-raw");
    const writer = inflater.writable.getWriter(), reader = inflater.readable.getReader();
    let wanted = true;
    // Each slice is written once the one before has been inflated and
    // taken, so that no more than one slice's output waits at a time.
    const writing = (async () => {
      for (let at = 0; at < data.length && wanted; at += SLICE) await writer.write(data.subarray(at, at + SLICE));
      if (wanted) await writer.close();
    })();
    writing.catch(function () {});
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (!take(value)) { wanted = false; break; }
      }
    } catch (error) {
      wanted = false;
      throw new ZipError("");
    } finally {
      if (!wanted) {
        reader.cancel().catch(function () {});
        writer.abort().catch(function () {});
      }
    }
  }

  // The first bytes of an entry as text (the "mimetype" of an .ods).
  async function head(bytes, entry, limit) {
    let text = "";
    await stream(bytes, entry, (piece) => { text += utf8.decode(piece); return text.length < limit; });
    return text.slice(0, limit);
  }

  return { entries, stream, head, ZipError };
})();
