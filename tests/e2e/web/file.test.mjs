// The page opened straight from the disk (file://), as a teacher opens a
// downloaded file: the title, a key, the presentation, both as the headless
// program draws them; every request it makes stays on this machine.
import { pathToFileURL } from "node:url";
import path from "node:path";
import { check, expectFrame, foreignRequests, headlessFrames, openPage, sendKey, settled, withBrowser }
  from "./harness.mjs";

await withBrowser(async ({ opts, session }) => {
  const keys = ["x", "x", ..."mario"];
  const { frames } = headlessFrames(opts.frames, keys);
  const page = await openPage(session, pathToFileURL(path.resolve(opts.page)).href);
  check((await page.title()) === "Giudizio Sapientoso", "the page's title");
  await expectFrame(page, frames[0], "file://: the title's credit");
  for (let i = 0; i < keys.length; ++i) {
    await sendKey(page, keys[i]);
    await settled(page);
  }
  await expectFrame(page, frames[keys.length], "file://: the pupil's first name");
  check(session.requests.every((r) => r.startsWith("file:") || r.startsWith("data:")),
    `requests besides the file: ${session.requests.join(", ")}`);
  check(foreignRequests(session).length === 0, "a request left this machine");
});
