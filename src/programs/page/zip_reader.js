// The entries of a zip file (a spreadsheet is one), read in the page: the
// central directory at the file's end names every entry, its method and
// where its data starts; stored entries are copied, deflated ones inflated
// with the browser's own DecompressionStream. Spreadsheets are small and
// never zip64, so a zip64 file is refused rather than half read.
var giudizioZip = (function () {
  "use strict";

  // No entry of a roster comes near this: a larger one is a zip bomb.
  const MAX_ENTRY_BYTES = 64 * 1024 * 1024;

  class ZipError extends Error {}

  const u16 = (b, at) => b[at] | (b[at + 1] << 8);
  const u32 = (b, at) => (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)) >>> 0;

  function isZip(bytes) {
    return bytes.length >= 4 && u32(bytes, 0) === 0x04034b50;
  }

  // The end-of-central-directory record: the last one, found from the end
  // (a comment of up to 65535 bytes may follow it).
  function endRecord(bytes) {
    const last = Math.max(0, bytes.length - 22 - 65535);
    for (let at = bytes.length - 22; at >= last; --at) {
      if (u32(bytes, at) === 0x06054b50) return at;
    }
    throw new ZipError("manca l'indice del file zip");
  }

  const utf8 = new TextDecoder("utf-8");
  const cp437Names = new TextDecoder("latin1");

  // name -> { method, compressedSize, size, dataStart }
  function entries(bytes) {
    const end = endRecord(bytes);
    const count = u16(bytes, end + 10);
    let at = u32(bytes, end + 16);
    const found = new Map();
    for (let i = 0; i < count; ++i) {
      if (at + 46 > bytes.length || u32(bytes, at) !== 0x02014b50) throw new ZipError("l'indice del file zip è rovinato");
      const flags = u16(bytes, at + 8);
      const method = u16(bytes, at + 10);
      const compressedSize = u32(bytes, at + 20);
      const size = u32(bytes, at + 24);
      const nameLength = u16(bytes, at + 28);
      const extraLength = u16(bytes, at + 30);
      const commentLength = u16(bytes, at + 32);
      const local = u32(bytes, at + 42);
      if (compressedSize === 0xffffffff || size === 0xffffffff || local === 0xffffffff) {
        throw new ZipError("il file zip è nel formato zip64, che un foglio di calcolo non usa");
      }
      const nameBytes = bytes.subarray(at + 46, at + 46 + nameLength);
      const name = (flags & 0x800 ? utf8 : cp437Names).decode(nameBytes);
      if (local + 30 > bytes.length || u32(bytes, local) !== 0x04034b50) throw new ZipError("il file zip è rovinato");
      const dataStart = local + 30 + u16(bytes, local + 26) + u16(bytes, local + 28);
      if (dataStart + compressedSize > bytes.length) throw new ZipError("il file zip è troncato");
      found.set(name, { method, compressedSize, size, dataStart, encrypted: (flags & 1) !== 0 });
      at += 46 + nameLength + extraLength + commentLength;
    }
    return found;
  }

  // The bytes of one entry, whole.
  async function read(bytes, entry) {
    if (entry.encrypted) throw new ZipError("il file è protetto da una password");
    if (entry.size > MAX_ENTRY_BYTES) throw new ZipError("il file zip contiene una parte troppo grande");
    const data = bytes.subarray(entry.dataStart, entry.dataStart + entry.compressedSize);
    if (entry.method === 0) return data;
    if (entry.method !== 8) throw new ZipError("il file zip usa una compressione sconosciuta");
    const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
    const reader = stream.getReader();
    const parts = [];
    let total = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        total += value.length;
        // The declared size may lie: the output is what counts.
        if (total > MAX_ENTRY_BYTES) throw new ZipError("il file zip contiene una parte troppo grande");
        parts.push(value);
      }
    } catch (error) {
      reader.cancel().catch(function () {});
      if (error instanceof ZipError) throw error;
      throw new ZipError("una parte del file zip è rovinata");
    }
    if (parts.length === 1) return parts[0];
    const whole = new Uint8Array(total);
    let offset = 0;
    for (const part of parts) { whole.set(part, offset); offset += part.length; }
    return whole;
  }

  // The text of an entry by name, or null when there is none.
  async function text(bytes, list, name) {
    const entry = list.get(name);
    return entry ? utf8.decode(await read(bytes, entry)) : null;
  }

  return { isZip, entries, read, text, ZipError };
})();
